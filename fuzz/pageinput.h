#ifndef TAVRIMO_PAGEINPUT_H
#define TAVRIMO_PAGEINPUT_H

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Fuzzer bytes turned into page text the way a fetched page is decoded: the
// first byte chooses a Content-Type (and, in its low bit, a flag for the
// target), the remaining bytes are the body.
struct PageInput
{
    QByteArray contentType;
    QString text;
    bool flag = false;
};

PageInput decodePageInput(const std::uint8_t *data, std::size_t size);

#endif // TAVRIMO_PAGEINPUT_H
