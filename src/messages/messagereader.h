#ifndef TAVRIMO_MESSAGEREADER_H
#define TAVRIMO_MESSAGEREADER_H

#include "app/pageread.h"
#include "messageentry.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class MessageTable;
class NoteLine;
class QTableWidget;
class QVBoxLayout;

// The dialog that shows one number's messages: always 20 rows, the first 20
// messages in page order, the rest left empty. Without messages it says whose
// they would be, or that the site no longer has the number; with more than
// its rows hold, a line under the table says how many there are. F5 reads
// the page again in place; the table's menu and Ctrl+C copy a message or its
// code.
class MessageReader : public QDialog
{
    Q_OBJECT

public:
    static constexpr int RowCount = 20;

    explicit MessageReader(QWidget *parent = nullptr);

    using PageReader = std::function<PageRead<QList<MessageEntry>>()>;

    // Fills the rows from the top and empties the ones no entry reaches.
    // `status` is the HTTP status the page came with (0: not known).
    void showEntries(const QString &number, const QList<MessageEntry> &entries, int status = 0);
    QTableWidget *table() const;
    bool emptyStateShown() const;
    QString emptyStateText() const;

    // How to read the number's page. Without it F5 does nothing.
    void setPageReader(PageReader read);
    // The same from a read that throws on failure, traced with `address`.
    void setReload(std::function<QList<MessageEntry>()> reload, const QString &address = QString());
    // Reads the page under the busy cursor and shows its messages for
    // `number`. When that fails, keeps what is shown and returns why.
    QString load(const QString &number);

public slots:
    // Reads the page again and refills the rows; when that fails, says so and
    // keeps what is shown.
    void refresh();
    void copyContent();
    void copyCode();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showMenu(const QPoint &pos);
    std::optional<int> selectedRow() const;
    QString contentOf(std::optional<int> row) const;

    MessageTable *tableget;
    QVBoxLayout *vbox2;
    NoteLine *countLine; // in vbox2 only while the page holds more than the rows
    QString m_number;
    PageReader m_read;
};

#endif // TAVRIMO_MESSAGEREADER_H
