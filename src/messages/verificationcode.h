#ifndef TAVRIMO_VERIFICATIONCODE_H
#define TAVRIMO_VERIFICATIONCODE_H

#include <QString>

// The verification code in a message, as digits to paste into a code field:
// the code-shaped number (4 to 8 digits, or two groups of 3 or 4 such as
// "123-456" or "482 913", which come back joined: "123456") that a code word
// (验证码, 动态码, code, PIN, OTP…) stands next to, before or after it; where
// no code word stands next to one, the first code-shaped number. A number is
// never a code when it follows 尾号, 卡号, 订单, a phone or a currency sign,
// or is a year, a date, a time, an amount, a masked or grouped phone number,
// a sender's name ("【12306】"), or is glued to Latin letters ("abc1234").
// Full-width digits come back as ASCII digits; an empty text when no number
// qualifies.
QString findVerificationCode(const QString &message);

#endif // TAVRIMO_VERIFICATIONCODE_H
