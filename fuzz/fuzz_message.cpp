// libFuzzer target: message extraction from any bytes a site could send.
#include "messages/messagepage.h"
#include "net/siteerror.h"
#include "pageinput.h"

#include <libxml/parser.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    xmlInitParser();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const PageInput input = decodePageInput(data, size);
    try {
        // Within the program's own parse limit, as the reader reads a page.
        const QList<MessageEntry> entries = parseMessagePage(input.text);
        for (const MessageEntry &entry : entries) {
            (void)entry.toString();
        }
    } catch (const SiteError &) {
        // A page without a document, or one not parsed in time, is a normal outcome.
    }
    return 0;
}
