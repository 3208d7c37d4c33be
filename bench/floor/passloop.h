#ifndef TAVRIMO_PASSLOOP_H
#define TAVRIMO_PASSLOOP_H

// What the extraction's processes of their own share, in the standard library
// alone (the floor links nothing else): the page, read whole, and the loop
// that answers FloorProcess: for each line on standard input naming a count of
// passes, runs that many and answers with the milliseconds per pass, until
// the input ends.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

inline std::optional<std::string> readPage(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.is_open() || (!file && !file.eof())) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return std::nullopt;
    }
    return bytes;
}

// `pass` returns false when a pass failed; the loop then answers -1 and ends.
template <typename Pass>
int answerPasses(const Pass &pass)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const int passes = std::max(1, std::atoi(line.c_str()));
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < passes; ++i) {
            if (!pass()) {
                std::printf("-1\n");
                std::fflush(stdout);
                return 1;
            }
        }
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        std::printf("%.6f\n", spent.count() / passes);
        std::fflush(stdout);
    }
    return 0;
}

#endif // TAVRIMO_PASSLOOP_H
