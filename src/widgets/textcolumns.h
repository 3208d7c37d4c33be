#ifndef TAVRIMO_TEXTCOLUMNS_H
#define TAVRIMO_TEXTCOLUMNS_H

#include <QString>

class QFontMetrics;
class QTableView;

// Widths that keep the texts of a table's cells whole, for the tables'
// minimum sizes.

// The widest number the site lists: "86" and an eleven-digit mobile number.
inline const QString WidestNumberPattern = QStringLiteral("0000000000000");
// A time of receipt as the site writes it.
inline const QString TimePattern = QStringLiteral("0000-00-00 00:00:00");

// `pattern` with every '0' replaced by the digit that is widest in
// `metrics`: the widest text of that shape, whatever the font.
QString widestDigits(const QString &pattern, const QFontMetrics &metrics);

// The width a cell of `view` takes to show `text` on one line, not elided:
// the text, the margins the style keeps around it and the grid line.
int cellWidthFor(const QTableView &view, const QString &text);

// The widest of the view's horizontal header sections, by their contents.
int widestHeaderSection(const QTableView &view);

#endif // TAVRIMO_TEXTCOLUMNS_H
