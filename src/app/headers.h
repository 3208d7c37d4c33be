#ifndef TAVRIMO_HEADERS_H
#define TAVRIMO_HEADERS_H

#include <array>
#include <utility>

// The request headers sent with every page fetch. A constant: both threads read
// it and nothing ever changes it.
using RequestHeader = std::pair<const char *, const char *>;
inline constexpr std::array<RequestHeader, 1> headers{{
    {"User-Agent",
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
     "Chrome/79.0.3945.88 Safari/537.36"},
}};

#endif // TAVRIMO_HEADERS_H
