#ifndef TAVRIMO_MESSAGETABLE_H
#define TAVRIMO_MESSAGETABLE_H

#include <QTableWidget>

class QLabel;

// The reader's table. When the page held no messages it says so on a band
// of its own across the middle of its empty rows, in the text colour on the
// window's, the grid behind it; the rows themselves stay empty and
// selectable, and clicks go through the band to them. What it says is the
// reader's to choose, and screen readers read it as the table's description
// while it shows.
class MessageTable : public QTableWidget
{
    Q_OBJECT
    Q_PROPERTY(bool emptyStateShown READ emptyStateShown)

public:
    MessageTable(int rows, int columns, QWidget *parent = nullptr);

    QString emptyStateText() const { return m_emptyText; }
    void setEmptyStateText(const QString &text);
    bool emptyStateShown() const { return m_emptyState; }
    void setEmptyStateShown(bool shown);
    // Draws these rows' cells in bold and the others' as usual.
    void setBoldRows(const QList<int> &rows);

    // Wide enough that each of the columns, which share the width, shows a
    // number and a time whole, high enough for a few rows.
    QSize minimumSizeHint() const override;

signals:
    // Ctrl+C (the platform's copy key) outside of editing a cell.
    void copyKeyPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void describeEmptyState();
    // Across the middle of the rows in view.
    void placeEmptyLine();

    bool m_emptyState = false;
    QString m_emptyText = QStringLiteral("暂无短信");
    QLabel *m_emptyLine;
};

#endif // TAVRIMO_MESSAGETABLE_H
