#ifndef TAVRIMO_LINEBREAKS_H
#define TAVRIMO_LINEBREAKS_H

#include <QString>

// `text` with every line break, whatever makes it (CR LF, CR, LF, U+2028,
// U+2029), made one `mark`: one a break, a CR LF too.
QString lineBreaksAs(QString text, QChar mark);

#endif // TAVRIMO_LINEBREAKS_H
