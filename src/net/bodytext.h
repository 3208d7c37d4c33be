#ifndef TAVRIMO_BODYTEXT_H
#define TAVRIMO_BODYTEXT_H

#include <QByteArray>
#include <QString>

// Decodes a body by the charset that a Content-Type value names. Unknown or
// missing charsets read as UTF-8; bytes that do not decode become U+FFFD.
QString decodeBody(const QByteArray &body, const QByteArray &contentType);

#endif // TAVRIMO_BODYTEXT_H
