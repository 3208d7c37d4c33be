#ifndef TAVRIMO_MESSAGEREADER_H
#define TAVRIMO_MESSAGEREADER_H

#include "messageentry.h"

#include <QDialog>
#include <QList>

class QTableWidget;
class QVBoxLayout;

// The dialog that shows one number's messages: always 20 rows, the first 20
// messages in page order, the rest left empty.
class MessageReader : public QDialog
{
    Q_OBJECT

public:
    static constexpr int RowCount = 20;

    explicit MessageReader(QWidget *parent = nullptr);

    void showEntries(const QString &number, const QList<MessageEntry> &entries);
    QTableWidget *table() const { return tableget; }

private:
    QTableWidget *tableget;
    QVBoxLayout *vbox2;
};

#endif // TAVRIMO_MESSAGEREADER_H
