// The program's own start-up (as src/app/main.cpp), ended at the main window's
// first expose.
#include "app/builtinsite.h"
#include "app/startup.h"
#include "firstexpose.h"

#include <QCoreApplication>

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
    const LibraryScope libraries;
    return runTavrimo(argc, argv, builtInSite());
}
