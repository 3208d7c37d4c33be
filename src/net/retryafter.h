#ifndef TAVRIMO_RETRYAFTER_H
#define TAVRIMO_RETRYAFTER_H

#include <QByteArray>
#include <QDateTime>

#include <optional>

// How many seconds from `now` a response's Retry-After value asks the client
// to wait: delay-seconds ("120") or an HTTP date ("Wed, 21 Oct 2015 07:28:00
// GMT", and the two older forms), a date already past being no wait at all.
// None for anything else. Very long waits stop at a day.
std::optional<int> retryAfterSeconds(const QByteArray &value, const QDateTime &now);

#endif // TAVRIMO_RETRYAFTER_H
