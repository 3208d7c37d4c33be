#include "linebreaks.h"

QString lineBreaksAs(QString text, QChar mark)
{
    text.replace(QLatin1String("\r\n"), QString(mark));
    for (QChar &c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator) {
            c = mark;
        }
    }
    return text;
}
