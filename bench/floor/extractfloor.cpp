// The floor of the extraction benchmarks, in a process of its own that links
// libxml2 alone: no allocator hooks of ours, libxml2 calling the C library's
// malloc as any program would. Parses the page into a tree and frees it, as
// many times as it is asked (see passloop.h).
#include "passloop.h"

#include <libxml/HTMLparser.h>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PAGE OPTIONS\n", argv[0]);
        return 2;
    }
    const std::optional<std::string> bytes = readPage(argv[1]);
    if (!bytes) {
        return 1;
    }
    // The program's parse options, handed over so that both parse alike.
    const int options = std::atoi(argv[2]);
    xmlInitParser();
    return answerPasses([&bytes, options] {
        xmlFreeDoc(htmlReadMemory(bytes->data(), int(bytes->size()), nullptr, "UTF-8", options));
        return true;
    });
}
