// The program's parse of a page, with every safeguard it takes (the large
// page's turn, the time limit, the memory budget, the heap handed back), in a
// process of its own that does nothing else, as the floor's does: measured in
// the benchmark's own process, after its extraction's queries, the parse
// would pay for the heap those left behind, which the floor never sees.
// Parses the page and frees the tree, as many times as it is asked (see
// passloop.h).
#include "passloop.h"

#include "html/htmldocument.h"
#include "net/siteerror.h"

#include <QByteArray>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PAGE\n", argv[0]);
        return 2;
    }
    const std::optional<std::string> page = readPage(argv[1]);
    if (!page) {
        return 1;
    }
    const QByteArray bytes = QByteArray::fromStdString(*page);
    return answerPasses([&bytes] {
        try {
            const HtmlDocument document = HtmlDocument::fromUtf8(bytes);
            return true;
        } catch (const SiteError &error) {
            std::fprintf(stderr, "the page did not parse: %s\n", qPrintable(error.reason()));
            return false;
        }
    });
}
