#ifndef TAVRIMO_MESSAGEREADER_H
#define TAVRIMO_MESSAGEREADER_H

#include "app/pageread.h"
#include "messageentry.h"
#include "watch/newmessages.h"
#include "watch/watchtiming.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class DesktopNotifier;
class MessageTable;
class NoteLine;
class ReaderRefresh;
class QTableWidget;
class QVBoxLayout;
class WatchControl;
struct SiteSettings;

// The dialog that shows one number's messages: always 20 rows, the first 20
// messages in page order, the rest left empty. Without messages it says whose
// they would be, or that the site no longer has the number; with more than
// its rows hold, a line under the table says how many there are. F5 reads
// the page again in place; the table's menu and Ctrl+C copy a message or its
// code. It can watch its number: read the page again in the background every
// little while, drawing new messages in bold until the user looks, and tell
// the desktop of them.
class MessageReader : public QDialog
{
    Q_OBJECT

public:
    static constexpr int RowCount = 20;

    explicit MessageReader(QWidget *parent = nullptr);

    using PageReader = std::function<PageRead<QList<MessageEntry>>()>;

    // Fills the rows from the top and empties the ones no entry reaches.
    // `status` is the HTTP status the page came with (0: not known);
    // `hasTable` whether the page had a message table at all.
    void showEntries(const QString &number, const QList<MessageEntry> &entries, int status = 0,
                     bool hasTable = true);
    QTableWidget *table() const;
    // Selects the first message, and makes it current, so that copying
    // works at once; selects nothing when there is none.
    void selectFirstMessage();
    bool emptyStateShown() const;
    QString emptyStateText() const;

    // How to read the number's page. Without it F5 does nothing.
    void setPageReader(PageReader read);
    // The same from a read that throws on failure, traced with `address`.
    void setReload(std::function<QList<MessageEntry>()> reload, const QString &address = QString());
    // Reads the page under the busy cursor and shows its messages for
    // `number`. When that fails, keeps what is shown and returns why.
    QString load(const QString &number);
    // Where F5 reads the page from instead: with these settings, on a thread
    // of its own, the reader and every window staying live meanwhile.
    void setRefreshSource(const SiteSettings &settings, const QString &address);
    // An F5 read in the background is under way.
    bool isReading() const;

    // How to watch the number: its page's address, read with these settings
    // on a thread of each poll's own, at this pace; `notifier` tells the
    // desktop of new messages. Without it the reader cannot watch.
    void setWatch(const SiteSettings &settings, const QString &address,
                  const WatchTiming &timing = WatchTiming(), DesktopNotifier *notifier = nullptr);
    WatchControl *watchControl() const { return m_watch; }
    // Rows drawn in bold: new messages the user has not looked at yet.
    QList<int> newRows() const;

public slots:
    // Reads the page again and refills the rows; when that fails, says so and
    // keeps what is shown.
    void refresh();
    void copyContent();
    void copyCode();

    // Closing the reader stops its watch; a poll under way is abandoned.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawEntries(const QString &number, const QList<MessageEntry> &entries, int status,
                     bool hasTable = true);
    // A watch's poll read the page; `fresh` are the messages new on it.
    void takePolledPage(const QList<MessageEntry> &entries, int status,
                        const QList<MessageEntry> &fresh);
    // The user has seen the new messages: they are drawn as the others.
    void acknowledge();
    void showMenu(const QPoint &pos);
    std::optional<int> selectedRow() const;
    QString contentOf(std::optional<int> row) const;

    MessageTable *tableget;
    QVBoxLayout *vbox2;
    NoteLine *countLine; // in vbox2 only while the page holds more than the rows
    WatchControl *m_watch;
    QString m_number;
    PageReader m_read;
    ReaderRefresh *m_refresh = nullptr;
    QList<MessageEntry> m_page;  // the entries of the page shown
    int m_status = 0;            // and the status it came with
    bool m_hasTable = true;      // and whether it had a message table
    QList<MessageEntry> m_shown; // the entries in the rows
    QSet<MessageKey> m_unseen;   // new messages not yet looked at
    QPointer<DesktopNotifier> m_notifier;
};

#endif // TAVRIMO_MESSAGEREADER_H
