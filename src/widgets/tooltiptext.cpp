#include "tooltiptext.h"

#include "text/characters.h"
#include "text/linebreaks.h"

namespace {

const QChar Ellipsis(0x2026);

// The text's lines, whatever breaks them.
QStringList ownLines(const QString &text)
{
    return lineBreaksAs(text, QLatin1Char('\n')).split(QLatin1Char('\n'));
}

// One line of the text as lines no longer than a tip's, until there are more
// lines than a tip holds.
void appendBroken(const QString &line, QStringList &lines)
{
    int from = 0;
    do {
        const int end = endOfCharacters(line, from, TipLineLength);
        int cut = end;
        if (end < line.size()) {
            // Words stay whole where a space comes late enough in the line.
            const int half = endOfCharacters(line, from, TipLineLength / 2);
            const int space = line.lastIndexOf(QLatin1Char(' '), end - 1);
            if (space >= half) {
                cut = space + 1;
            }
        }
        lines.append(line.mid(from, cut - from));
        from = cut;
    } while (from < line.size() && lines.size() <= TipLines);
}

// `line` with "…" at its end, still no longer than a tip's line.
QString endedWithEllipsis(const QString &line)
{
    const int keep = endOfCharacters(line, 0, TipLineLength - 1);
    return line.left(keep) + Ellipsis;
}

} // namespace

QStringList tipLines(const QString &text, const QString &more)
{
    QStringList lines;
    for (const QString &line : ownLines(text)) {
        appendBroken(line, lines);
        if (lines.size() > TipLines) {
            break;
        }
    }
    if (lines.size() <= TipLines) {
        return lines;
    }
    lines = lines.mid(0, TipLines - 1);
    lines.last() = endedWithEllipsis(lines.last());
    lines.append(more);
    return lines;
}
