#include "characters.h"

bool startsCharacter(const QString &text, int i)
{
    return !(i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate());
}

int endOfCharacters(const QString &text, int from, int count)
{
    int i = from;
    for (int seen = 0; i < text.size(); ++i) {
        if (startsCharacter(text, i) && seen++ == count) {
            break;
        }
    }
    return i;
}

QString shortenedText(const QString &text, int length)
{
    if (endOfCharacters(text, 0, length) == text.size()) {
        return text;
    }
    return text.left(endOfCharacters(text, 0, length - 1)) + QChar(0x2026);
}

QString cutAfterCharacters(const QString &text, int count)
{
    const int end = endOfCharacters(text, 0, count);
    if (end == text.size()) {
        return text;
    }
    return text.left(end) + QChar(0x2026);
}
