#ifndef TAVRIMO_STARTUP_H
#define TAVRIMO_STARTUP_H

struct SiteSettings;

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

// Opens the main window on the given site and runs the event loop until the
// last window closes; returns the loop's exit code.
int runTavrimo(int &argc, char **argv, const SiteSettings &site);

#endif // TAVRIMO_STARTUP_H
