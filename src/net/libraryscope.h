#ifndef TAVRIMO_LIBRARYSCOPE_H
#define TAVRIMO_LIBRARYSCOPE_H

// Sets up the libraries that must be ready before any thread starts, and
// releases them when the program ends. libcurl is opened by the first fetch
// (CurlLibrary) and only released here.
class LibraryScope
{
public:
    LibraryScope();
    ~LibraryScope();
    LibraryScope(const LibraryScope &) = delete;
    LibraryScope &operator=(const LibraryScope &) = delete;
};

#endif // TAVRIMO_LIBRARYSCOPE_H
