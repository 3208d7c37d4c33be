#ifndef TAVRIMO_MESSAGEREADER_H
#define TAVRIMO_MESSAGEREADER_H

#include "messageentry.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class MessageTable;
class QTableWidget;
class QVBoxLayout;

// The dialog that shows one number's messages: always 20 rows, the first 20
// messages in page order, the rest left empty. F5 reads the page again in
// place; the table's menu and Ctrl+C copy a message or its code.
class MessageReader : public QDialog
{
    Q_OBJECT

public:
    static constexpr int RowCount = 20;

    explicit MessageReader(QWidget *parent = nullptr);

    // Fills the rows from the top and empties the ones no entry reaches.
    void showEntries(const QString &number, const QList<MessageEntry> &entries);
    QTableWidget *table() const;
    bool emptyStateShown() const;

    // How to read the number's page (throws on failure) and, for the trace,
    // its address. Without it F5 does nothing.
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
    QString m_number;
    QString m_address;
    std::function<QList<MessageEntry>()> m_reload;
};

#endif // TAVRIMO_MESSAGEREADER_H
