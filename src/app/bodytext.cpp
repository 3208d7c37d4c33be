/*
 * Decodes a response body with the charset its Content-Type names, or as UTF-8 when none is named
 * or Qt has no codec for it.
 */
#include "bodytext.h"

#include <QList>
#include <QTextCodec>

namespace {

QByteArray charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> params = contentType.split(';');
    // Part 0 is the media type; parameters start at 1.
    for (int i = 1; i < params.size(); ++i) {
        const QByteArray param = params.at(i).trimmed();
        const int eq = param.indexOf('=');
        if (eq > 0 && param.left(eq).trimmed().toLower() == "charset") {
            QByteArray value = param.mid(eq + 1).trimmed();
            // The size check keeps a lone quote from counting as both the opening and the closing
            // one.
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
                value = value.mid(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

} // namespace

QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    QTextCodec *codec = charset.isEmpty() ? nullptr : QTextCodec::codecForName(charset);
    if (!codec) {
        codec = QTextCodec::codecForMib(106); // UTF-8
    }
    return codec->toUnicode(body);
}
