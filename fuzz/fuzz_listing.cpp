// libFuzzer target: listing extraction from any bytes a site could send.
#include "collect/listingparser.h"
#include "net/siteerror.h"
#include "pageinput.h"
#include "xpathlisting.h"

#include <libxml/parser.h>

#include <chrono>
#include <cstdio>

namespace {

enum class Outcome
{
    Records,
    NoDocument,
    TooComplex, // not parsed within the limit
};

// What an extraction came to, with its records.
template <typename Extract>
Outcome run(Extract extract, QList<NumberRecord> &records)
{
    try {
        records = extract();
        return Outcome::Records;
    } catch (const SiteError &error) {
        return error.kind() == SiteError::Kind::TooComplex ? Outcome::TooComplex
                                                           : Outcome::NoDocument;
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
    using namespace std::chrono;
    const PageInput input = decodePageInput(data, size);
    // Title for quick collection, Alt for background collection.
    const CountryAttribute attribute = input.flag ? CountryAttribute::Title : CountryAttribute::Alt;
    const auto start = steady_clock::now();
    QList<NumberRecord> records;
    // The program's own limit: run-fuzz.sh's time limit for one input lies
    // just above it, so an input that escapes it is a finding.
    const Outcome outcome = run([&] { return parseListingPage(input.text, attribute); }, records);
    if (outcome == Outcome::TooComplex) {
        return 0;
    }
    for (const NumberRecord &record : records) {
        // What addItem does with a record besides showing it: trace its text.
        (void)record.toString();
    }
    // The reference parses the page again in what is left of the limit; where
    // that is not enough, there is nothing to compare.
    const auto left = DefaultParseLimit - duration_cast<milliseconds>(steady_clock::now() - start);
    QList<NumberRecord> reference;
    const Outcome referenceOutcome =
        run([&] { return listingByXPath(input.text, attribute, left); }, reference);
    if (referenceOutcome == Outcome::TooComplex) {
        return 0;
    }
    // The records must be what the XPath expressions select, whatever the markup.
    if (outcome != referenceOutcome || records != reference) {
        std::fprintf(stderr,
                     "listing extraction differs from its XPath reference: %d records, "
                     "%d expected\n",
                     int(records.size()), int(reference.size()));
        __builtin_trap();
    }
    return 0;
}
