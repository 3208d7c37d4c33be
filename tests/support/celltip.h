#ifndef TAVRIMO_CELLTIP_H
#define TAVRIMO_CELLTIP_H

#include <QString>

class QTableWidget;

// The plain text of the tip shown after hovering over a cell, or nothing when
// no tip shows.
QString tipAt(QTableWidget *table, int row, int column);

#endif // TAVRIMO_CELLTIP_H
