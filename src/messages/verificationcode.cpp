#include "verificationcode.h"

namespace {

const int ShortestCode = 4;
const int LongestCode = 8;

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
// ("验证码123456" holds the code 123456).
bool isLatinLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xFF21 && u <= 0xFF3A)
        || (u >= 0xFF41 && u <= 0xFF5A);
}

} // namespace

QString findVerificationCode(const QString &message)
{
    int i = 0;
    const int size = message.size();
    while (i < size) {
        // One word: a maximal run of digits and Latin letters.
        if (asciiDigit(message.at(i)).isNull() && !isLatinLetter(message.at(i))) {
            ++i;
            continue;
        }
        QString digits;
        bool onlyDigits = true;
        for (; i < size; ++i) {
            const QChar c = message.at(i);
            const QChar digit = asciiDigit(c);
            if (!digit.isNull()) {
                digits.append(digit);
            } else if (isLatinLetter(c)) {
                onlyDigits = false;
            } else {
                break;
            }
        }
        if (onlyDigits && digits.size() >= ShortestCode && digits.size() <= LongestCode) {
            return digits;
        }
    }
    return QString();
}
