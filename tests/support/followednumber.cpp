/*
 * Builds the messages object for one number, has the reader follow it, then does the first read at
 * once through the client.
 */
#include "followednumber.h"

#include "app/siteclient.h"
#include "app/sitepaths.h"
#include "messages/messagereader.h"
#include "number/numbermessages.h"

FollowedNumber followNumber(MessageReader &reader, SiteClient &client, const QString &number,
                            const WatchTiming &timing, Notifier *notifier,
                            const SiteSettings *settings)
{
    const SiteSettings &used = settings ? *settings : client.settings();
    FollowedNumber followed;
    // The page address comes from the client's own site, even when `settings` supplies the rest.
    followed.messages =
        new NumberMessages(used, SitePaths::messagePage(client.settings().siteBase, number), number,
                           timing, MessageReader::RowCount, &reader);
    reader.follow(followed.messages, notifier);
    followed.failure = followed.messages->readFirst(client);
    return followed;
}
