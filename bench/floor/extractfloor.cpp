// The floor of the extraction benchmarks, in a process of its own that links
// libxml2 alone: no allocator hooks of ours, libxml2 calling the C library's
// malloc as any program would. Reads one page, then for each line on standard
// input naming a count of passes, parses the page into a tree that many times
// and frees it, and answers with the milliseconds per pass. Ends at the end
// of its input.
#include <libxml/HTMLparser.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PAGE OPTIONS\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file && !file.eof()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // The program's parse options, handed over so that both parse alike.
    const int options = std::atoi(argv[2]);
    xmlInitParser();
    std::string line;
    while (std::getline(std::cin, line)) {
        const int passes = std::max(1, std::atoi(line.c_str()));
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < passes; ++i) {
            xmlFreeDoc(htmlReadMemory(bytes.data(), int(bytes.size()), nullptr, "UTF-8", options));
        }
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        std::printf("%.6f\n", spent.count() / passes);
        std::fflush(stdout);
    }
    return 0;
}
