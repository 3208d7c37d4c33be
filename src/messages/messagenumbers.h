#ifndef TAVRIMO_MESSAGENUMBERS_H
#define TAVRIMO_MESSAGENUMBERS_H

#include <QString>
#include <QVector>

// One number in a message as a reader sees it, even where it is written in
// groups: "123-456", "482 913", "2026-12-15", "10:30", "56.78" and
// "138 0013 8000" are one number each. Digits glued to Latin letters
// ("abc1234", "A12345") are a word, not a number, and are not listed.
struct MessageNumber
{
    int start = 0;  // index of its first character in the text
    int end = 0;    // one past its last character
    QString digits; // its digits, ASCII, without the separators
    // It could be a code: 4 to 8 digits written as one run, or two groups of
    // 3 or 4 digits joined by a hyphen or a space. A date, a time, an amount
    // with decimals or a phone number written in groups is not.
    bool codeShaped = false;
};

// The numbers in a text, in order. Full-width digits count as digits.
QVector<MessageNumber> numbersIn(const QString &text);

#endif // TAVRIMO_MESSAGENUMBERS_H
