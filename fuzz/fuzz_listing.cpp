// libFuzzer target: listing extraction from any bytes a site could send.
#include "app/siteerror.h"
#include "collect/listingparser.h"
#include "pageinput.h"
#include "xpathlisting.h"

#include <libxml/parser.h>

#include <cstdio>

namespace {

// The records, or nothing with `failed` set when the text holds no document.
template <typename Extract>
QList<NumberRecord> run(Extract extract, bool &failed)
{
    failed = false;
    try {
        return extract();
    } catch (const SiteError &) {
        failed = true;
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    xmlInitParser();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const PageInput input = decodePageInput(data, size);
    // Title for quick collection, Alt for background collection.
    const CountryAttribute attribute = input.flag ? CountryAttribute::Title : CountryAttribute::Alt;
    bool failed = false;
    bool referenceFailed = false;
    const QList<NumberRecord> records =
        run([&] { return parseListingPage(input.text, attribute); }, failed);
    const QList<NumberRecord> reference =
        run([&] { return listingByXPath(input.text, attribute); }, referenceFailed);
    for (const NumberRecord &record : records) {
        // What addItem does with a record besides showing it: trace its text.
        (void)record.toString();
    }
    // The records must be what the XPath expressions select, whatever the markup.
    if (failed != referenceFailed || records != reference) {
        std::fprintf(stderr,
                     "listing extraction differs from its XPath reference: %d records, "
                     "%d expected\n",
                     int(records.size()), int(reference.size()));
        __builtin_trap();
    }
    return 0;
}
