#include "messagenumbers.h"

namespace {

const int ShortestCode = 4;
const int LongestCode = 8;
const int ShortestGroup = 3;
const int LongestGroup = 4;

// The ASCII digit for an ASCII or full-width digit, or a null character.
QChar asciiDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') {
        return c;
    }
    if (u >= 0xFF10 && u <= 0xFF19) {
        return QChar(ushort('0' + (u - 0xFF10)));
    }
    return QChar();
}

// Latin letters glue to digits ("abc1234" is one word); Chinese text does not
// ("验证码123456" holds the number 123456).
bool isLatinLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xFF21 && u <= 0xFF3A)
        || (u >= 0xFF41 && u <= 0xFF5A);
}

// Between digits these make one number of them: dates, times, amounts,
// grouped codes. The full-width comma is left out: in Chinese it ends a clause
// ("验证码1234，5分钟内有效").
bool joinsDigits(QChar c)
{
    switch (c.unicode()) {
    case '-':
    case 0x2010:
    case 0x2013:
    case 0xFF0D:
    case '.':
    case 0xFF0E:
    case '/':
    case 0xFF0F:
    case ':':
    case 0xFF1A:
    case ',':
        return true;
    default:
        return false;
    }
}

bool isHyphen(QChar c)
{
    const ushort u = c.unicode();
    return u == '-' || u == 0x2010 || u == 0x2013 || u == 0xFF0D;
}

bool isSpace(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == 0x00A0 || u == 0x3000;
}

// A maximal run of digits and Latin letters; only runs of digits alone matter.
struct Word
{
    int start;
    int end;
    QString digits;
    bool onlyDigits;
};

QVector<Word> wordsIn(const QString &text)
{
    QVector<Word> words;
    int i = 0;
    const int size = text.size();
    while (i < size) {
        if (asciiDigit(text.at(i)).isNull() && !isLatinLetter(text.at(i))) {
            ++i;
            continue;
        }
        Word word{i, i, QString(), true};
        for (; i < size; ++i) {
            const QChar digit = asciiDigit(text.at(i));
            if (!digit.isNull()) {
                word.digits.append(digit);
            } else if (isLatinLetter(text.at(i))) {
                word.onlyDigits = false;
            } else {
                break;
            }
        }
        word.end = i;
        words.append(word);
    }
    return words;
}

// Runs of digits joined by punctuation, before spaces are looked at.
struct Piece
{
    int start;
    int end;
    QString digits;
    QVector<int> groups;
    bool byHyphens;
};

bool isGroup(int length)
{
    return length >= ShortestGroup && length <= LongestGroup;
}

bool standsNextTo(const QString &text, int end, int nextStart, bool (*separator)(QChar))
{
    return nextStart == end + 1 && separator(text.at(end));
}

QVector<Piece> piecesIn(const QString &text)
{
    QVector<Piece> pieces;
    const QVector<Word> words = wordsIn(text);
    for (int i = 0; i < words.size(); ++i) {
        if (!words.at(i).onlyDigits) {
            continue;
        }
        Piece piece{words.at(i).start,
                    words.at(i).end,
                    words.at(i).digits,
                    {int(words.at(i).digits.size())},
                    true};
        while (i + 1 < words.size() && words.at(i + 1).onlyDigits
               && standsNextTo(text, piece.end, words.at(i + 1).start, joinsDigits)) {
            piece.byHyphens = piece.byHyphens && isHyphen(text.at(piece.end));
            ++i;
            piece.end = words.at(i).end;
            piece.digits += words.at(i).digits;
            piece.groups.append(words.at(i).digits.size());
        }
        pieces.append(piece);
    }
    return pieces;
}

MessageNumber numberOf(const Piece &piece)
{
    MessageNumber number;
    number.start = piece.start;
    number.end = piece.end;
    number.digits = piece.digits;
    if (piece.groups.size() == 1) {
        number.codeShaped =
            piece.digits.size() >= ShortestCode && piece.digits.size() <= LongestCode;
    } else {
        number.codeShaped = piece.byHyphens && piece.groups.size() == 2
            && isGroup(piece.groups.at(0)) && isGroup(piece.groups.at(1));
    }
    return number;
}

} // namespace

QVector<MessageNumber> numbersIn(const QString &text)
{
    QVector<MessageNumber> numbers;
    const QVector<Piece> pieces = piecesIn(text);
    int i = 0;
    while (i < pieces.size()) {
        // Single runs one space apart: two groups of 3 or 4 are one code
        // ("482 913"); three or more are one long number ("138 0013 8000").
        int last = i;
        while (pieces.at(last).groups.size() == 1 && last + 1 < pieces.size()
               && pieces.at(last + 1).groups.size() == 1
               && standsNextTo(text, pieces.at(last).end, pieces.at(last + 1).start, isSpace)) {
            ++last;
        }
        if (last == i
            || (last == i + 1
                && !(isGroup(pieces.at(i).digits.size())
                     && isGroup(pieces.at(last).digits.size())))) {
            numbers.append(numberOf(pieces.at(i)));
            ++i;
            continue;
        }
        MessageNumber number;
        number.start = pieces.at(i).start;
        number.end = pieces.at(last).end;
        for (int k = i; k <= last; ++k) {
            number.digits += pieces.at(k).digits;
        }
        number.codeShaped = last == i + 1;
        numbers.append(number);
        i = last + 1;
    }
    return numbers;
}
