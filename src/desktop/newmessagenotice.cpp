#include "newmessagenotice.h"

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
