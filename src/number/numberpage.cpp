/*
 * Judges whether an answered page really shows the number's messages, and turns an unusable answer
 * into a failed read with a reason for the user.
 */
#include "numberpage.h"

#include "messages/readertexts.h"
#include "reasons/failurereason.h"
#include "trace/trace.h"

bool showsMessages(const MessagePageRead &read)
{
    return read.ok() && !isErrorStatus(read.status) && read.recognised;
}

MessagePageRead asPoll(const MessagePageRead &read, const QString &address)
{
    MessagePageRead poll = read;
    if (read.ok() && isErrorStatus(read.status)) {
        trace(QStringLiteral("阅读短信失败 %1: HTTP %2").arg(address).arg(read.status));
        // Only the rows go: the status is copied along, so a 429 can still be told from other
        // failures.
        poll.value.clear();
        poll.failure = statusReason(read.status, read.humanCheck);
    } else if (read.ok() && !read.recognised) {
        trace(QStringLiteral("阅读短信失败 %1: no message table").arg(address));
        poll.failure = noMessageTableText();
    }
    return poll;
}
