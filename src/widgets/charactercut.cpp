#include "charactercut.h"

QString cutAfterCharacters(const QString &text, int count)
{
    // Every character takes one or two units: no more than `count` units,
    // no cut.
    if (text.size() <= count) {
        return text;
    }
    int end = 0;
    for (int seen = 0; seen < count && end < text.size(); ++seen) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size()
            && text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    if (end >= text.size()) {
        return text;
    }
    return text.left(end) + QChar(0x2026);
}
