/*
 * Registers the compiled-in resources, then runs the program with the built-in site.
 */
#include "builtinsite.h"
#include "startup.h"

#include <QtGlobal>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(resources);
    const LibraryScope libraries;
    return runTavrimo(argc, argv, builtInSite());
}
