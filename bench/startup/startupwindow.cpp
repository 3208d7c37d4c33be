// The program's own start-up (as src/app/main.cpp), ended at the main window's
// first expose. Built a second time with TAVRIMO_BENCH_LINK_CURL: libcurl
// linked and initialised before the window, as the program could do instead of
// opening it on the first fetch.
#include "app/builtinsite.h"
#include "app/startup.h"
#include "firstexpose.h"

#include <QCoreApplication>

#ifdef TAVRIMO_BENCH_LINK_CURL
#include <curl/curl.h>
#endif

namespace {

// Runs inside QApplication's constructor, before runTavrimo makes the window.
void watchForFirstExpose()
{
    new FirstExpose(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstExpose)

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(resources);
#ifdef TAVRIMO_BENCH_LINK_CURL
    curl_global_init(CURL_GLOBAL_DEFAULT);
#endif
    const LibraryScope libraries;
    return runTavrimo(argc, argv, builtInSite());
}
