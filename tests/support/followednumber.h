#ifndef TAVRIMO_FOLLOWEDNUMBER_H
#define TAVRIMO_FOLLOWEDNUMBER_H

#include "desktop/notifier.h"
#include "watch/watchtiming.h"

#include <QString>

class MessageReader;
class NumberMessages;
class SiteClient;
struct SiteSettings;

// A reader started as openReader() starts one, with the test's own timing:
// `number`'s owner on `client`'s site, owned by `reader`, followed by it,
// and its first read done through `client`. Background reads use
// `settings` when given, else the client's. Nothing is shown.
struct FollowedNumber
{
    NumberMessages *messages = nullptr;
    QString failure; // why the first read failed; empty when it did not
};
FollowedNumber followNumber(MessageReader &reader, SiteClient &client, const QString &number,
                            const WatchTiming &timing = WatchTiming(),
                            Notifier *notifier = nullptr,
                            const SiteSettings *settings = nullptr);

#endif // TAVRIMO_FOLLOWEDNUMBER_H
