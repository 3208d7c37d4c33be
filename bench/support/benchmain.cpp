/*
 * Runs a measurement inside a Qt application; both entry points share one template and differ in
 * the application class.
 */
#include "benchmain.h"

#include "net/libraryscope.h"

#include <QApplication>

namespace {

template <typename Application>
int runBenchmark(int argc, char *argv[], Measurement measure)
{
    // Declared before the application, so it is destroyed after it.
    const LibraryScope libraries;
    Application app(argc, argv);
    return measure(BenchOptions::parse(Application::arguments()));
}

} // namespace

int runWindowBenchmark(int argc, char *argv[], Measurement measure)
{
    // Stays outside the namespace, where this macro cannot be used.
    Q_INIT_RESOURCE(resources);
    return runBenchmark<QApplication>(argc, argv, measure);
}

int runCoreBenchmark(int argc, char *argv[], Measurement measure)
{
    return runBenchmark<QCoreApplication>(argc, argv, measure);
}
