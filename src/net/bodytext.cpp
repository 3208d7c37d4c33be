#include "bodytext.h"

#include <QList>
#include <QTextCodec>

namespace {

QByteArray charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> params = contentType.split(';');
    for (int i = 1; i < params.size(); ++i) {
        const QByteArray param = params.at(i).trimmed();
        const int eq = param.indexOf('=');
        if (eq > 0 && param.left(eq).trimmed().toLower() == "charset") {
            QByteArray value = param.mid(eq + 1).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
                value = value.mid(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

// Bytes per code unit of the UTF-16 and UTF-32 codecs (by MIBenum), else 1.
int unitSize(int mib)
{
    switch (mib) {
    case 1013: // UTF-16BE
    case 1014: // UTF-16LE
    case 1015: // UTF-16
        return 2;
    case 1017: // UTF-32
    case 1018: // UTF-32BE
    case 1019: // UTF-32LE
        return 4;
    default:
        return 1;
    }
}

} // namespace

QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    QTextCodec *codec = charset.isEmpty() ? nullptr : QTextCodec::codecForName(charset);
    if (!codec) {
        codec = QTextCodec::codecForMib(106); // UTF-8
    }
    // A body cut off inside its last UTF-16 or UTF-32 unit: Qt 5's codecs drop
    // the odd bytes without a trace, Qt 6's mark them only at times, so they
    // are cut off here and marked once.
    const int cut = int(body.size() % unitSize(codec->mibEnum()));
    if (cut == 0) {
        return codec->toUnicode(body);
    }
    return codec->toUnicode(body.constData(), int(body.size()) - cut)
        + QChar(QChar::ReplacementCharacter);
}
