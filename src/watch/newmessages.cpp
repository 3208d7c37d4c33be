#include "newmessages.h"

#include "messages/verificationcode.h"
#include "text/characters.h"

namespace {

// The markup that a server with "body-markup" reads: only &, < and >.
QString escapedMarkup(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&')) {
            escaped += QLatin1String("&amp;");
        } else if (c == QLatin1Char('<')) {
            escaped += QLatin1String("&lt;");
        } else if (c == QLatin1Char('>')) {
            escaped += QLatin1String("&gt;");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

MessageKey messageKey(const MessageEntry &entry)
{
    return {entry.content, entry.time};
}

QSet<MessageKey> messageKeys(const QList<MessageEntry> &entries)
{
    QSet<MessageKey> keys;
    for (const MessageEntry &entry : entries) {
        keys.insert(messageKey(entry));
    }
    return keys;
}

QList<MessageEntry> newMessages(const QList<MessageEntry> &before, const QList<MessageEntry> &after)
{
    return newMessages(messageKeys(before), after);
}

QList<MessageEntry> newMessages(const QSet<MessageKey> &known, const QList<MessageEntry> &after)
{
    QList<MessageEntry> fresh;
    for (const MessageEntry &entry : after) {
        if (!known.contains(messageKey(entry))) {
            fresh.append(entry);
        }
    }
    return fresh;
}

QList<int> rowsAmong(const QList<MessageEntry> &shown, const QSet<MessageKey> &keys)
{
    QList<int> rows;
    for (int row = 0; row < shown.size(); ++row) {
        if (keys.contains(messageKey(shown.at(row)))) {
            rows.append(row);
        }
    }
    return rows;
}

NewMessageNotice newMessageNotice(const QString &number, const MessageEntry &newest,
                                  NoticeMarkup markup)
{
    const auto text = [markup](const QString &plain) {
        return markup == NoticeMarkup::Escaped ? escapedMarkup(plain) : plain;
    };
    NewMessageNotice notice;
    // Only the body may hold markup; a server shows the summary as it is.
    notice.summary = QStringLiteral("新短信 ") + number;
    notice.body = text(shortenedText(newest.content, NoticeTextLength));
    const QString code = findVerificationCode(newest.content);
    if (!code.isEmpty()) {
        notice.body += QStringLiteral("\n验证码 ") + code;
    }
    return notice;
}
