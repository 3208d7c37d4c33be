#include "pageinput.h"

#include "net/bodytext.h"

namespace {

// What the site has been seen to send, plus a quoted and an unknown charset.
const char *const ContentTypes[] = {
    "text/html; charset=utf-8",
    "text/html; charset=gbk",
    "",
    "text/html; charset=iso-8859-1",
    "text/html; charset=\"utf-16\"",
    "text/html; charset=x-no-such-charset",
};
const std::size_t ContentTypeCount = sizeof(ContentTypes) / sizeof(ContentTypes[0]);

} // namespace

PageInput decodePageInput(const std::uint8_t *data, std::size_t size)
{
    PageInput input;
    if (size == 0) {
        return input;
    }
    input.flag = (data[0] & 1) != 0;
    input.contentType = ContentTypes[(data[0] >> 1) % ContentTypeCount];
    const QByteArray body(reinterpret_cast<const char *>(data + 1), int(size - 1));
    input.text = decodeBody(body, input.contentType);
    return input;
}
