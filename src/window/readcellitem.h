#ifndef TAVRIMO_READCELLITEM_H
#define TAVRIMO_READCELLITEM_H

#include <QTableWidgetItem>

// The cell under a row's read button. It shows nothing itself: to a screen
// reader it is the button, "阅读短信" and the number its row holds now (edits
// included). The row's button lives only while the row is near the view and
// is not in the accessible tree; the cell always is.
class ReadCellItem : public QTableWidgetItem
{
public:
    ReadCellItem(const QString &buttonText, int numberColumn);

    QVariant data(int role) const override;

private:
    // Shared by every row's cell: the table's rows may be many.
    const QString m_buttonText;
    const int m_numberColumn;
};

#endif // TAVRIMO_READCELLITEM_H
