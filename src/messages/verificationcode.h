#ifndef TAVRIMO_VERIFICATIONCODE_H
#define TAVRIMO_VERIFICATIONCODE_H

#include <QString>

// The verification code in a message: its first run of 4 to 8 digits (ASCII or
// full-width) that does not stand inside a longer run of digits or Latin
// letters, so that "G-482913" gives 482913 but a phone number, an order number
// or "abc1234" gives nothing. Full-width digits come back as ASCII digits; an
// empty text when the message holds no code.
QString findVerificationCode(const QString &message);

#endif // TAVRIMO_VERIFICATIONCODE_H
