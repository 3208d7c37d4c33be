#ifndef TAVRIMO_MESSAGEREADER_H
#define TAVRIMO_MESSAGEREADER_H

#include "messageentry.h"
#include "number/numberpage.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

#include "desktop/notifier.h"
class MessageTable;
class NoteLine;
class NumberMessages;
class QTableWidget;
class QVBoxLayout;
class WatchControl;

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

    // The number's page and its reads: the reader draws each change of it,
    // and F5, the menu's refresh and the watch's entry act on it; `notifier`
    // tells the desktop of new messages. Without it F5 does nothing and the
    // reader cannot watch.
    void follow(NumberMessages *messages, Notifier *notifier = nullptr);
    // Draws the page: fills the rows from the top and empties the ones no
    // entry reaches, new messages in bold.
    void draw(const NumberPage &page);
    QTableWidget *table() const;
    // Selects the first message, and makes it current, so that copying
    // works at once; when there is none, selects nothing until a later read
    // brings the first messages, and then the first of them.
    void selectFirstMessage();
    bool emptyStateShown() const;
    QString emptyStateText() const;
    // An F5 read in the background is under way.
    bool isReading() const;

    WatchControl *watchControl() const { return m_watch; }
    // Rows drawn in bold: new messages the user has not looked at yet.
    QList<int> newRows() const { return m_newRows; }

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
    void drawEntries(const NumberPage &page);
    void showMenu(const QPoint &pos);
    std::optional<int> selectedRow() const;
    QString contentOf(std::optional<int> row) const;

    MessageTable *tableget;
    QVBoxLayout *vbox2;
    NoteLine *countLine; // in vbox2 only while the page holds more than the rows
    WatchControl *m_watch;
    NumberMessages *m_messages = nullptr;
    QList<MessageEntry> m_shown; // the entries in the rows
    QList<int> m_newRows;        // the rows drawn in bold
    bool m_selectFirstWhenFilled = false; // it opened without messages
    QPointer<Notifier> m_notifier;
};

#endif // TAVRIMO_MESSAGEREADER_H
