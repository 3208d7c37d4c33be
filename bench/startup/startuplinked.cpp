// The program's own start-up as it would be with libcurl linked normally and
// initialised before the window, ended at the main window's first expose.
#include "app/builtinsite.h"
#include "app/startup.h"
#include "firstexpose.h"

#include <QCoreApplication>

#include <curl/curl.h>

namespace {

void watchForFirstExpose()
{
    new FirstExpose(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstExpose)

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(resources);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const LibraryScope libraries;
    const int status = runTavrimo(argc, argv, builtInSite());
    curl_global_cleanup();
    return status;
}
