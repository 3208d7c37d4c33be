#include "runprogressbar.h"

#include <QGridLayout>

RunProgressBar::RunProgressBar(QGridLayout *grid, int row, int column, QWidget *parent)
    : QProgressBar(parent)
    , m_grid(grid)
    , m_row(row)
    , m_column(column)
{
    setTextVisible(false);
    setMaximumHeight(8);
    // Not Expanding, as a bar is by default: an expanding cell would take the
    // row's spare width from the controls beside it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setVisible(false);
}

QSize RunProgressBar::sizeHint() const
{
    return {0, QProgressBar::sizeHint().height()};
}

QSize RunProgressBar::minimumSizeHint() const
{
    return {0, QProgressBar::minimumSizeHint().height()};
}

void RunProgressBar::begin(int pages)
{
    setRange(0, pages);
    setValue(0);
    m_grid->addWidget(this, m_row, m_column);
    setVisible(true);
}

void RunProgressBar::end()
{
    setVisible(false);
    m_grid->removeWidget(this);
}
