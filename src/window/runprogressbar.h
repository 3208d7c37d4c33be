#ifndef TAVRIMO_RUNPROGRESSBAR_H
#define TAVRIMO_RUNPROGRESSBAR_H

#include <QProgressBar>

class QGridLayout;

// A slim bar that counts the pages of a background run in one cell of a grid.
// It joins the grid only for the length of a run, so that the idle window is
// laid out as if it did not exist, and then asks for no width of its own: it
// takes the width its column has anyway, and the other controls keep theirs.
class RunProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    RunProgressBar(QGridLayout *grid, int row, int column, QWidget *parent);

    void begin(int pages);
    void end();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QGridLayout *m_grid;
    const int m_row;
    const int m_column;
};

#endif // TAVRIMO_RUNPROGRESSBAR_H
