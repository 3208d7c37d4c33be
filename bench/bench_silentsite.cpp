// A site whose TLS never answers, with the program's own limits: a listener
// on loopback takes the connections and never says a word. A run of 4 and of
// 20 pages, from its start to its closing text, and how many connections it
// tried; pages one after another would take the connect limit (10 s) each.
#include "app/urlqueue.h"
#include "benchmain.h"
#include "collect/runcontroller.h"
#include "collect/thread_html.h"
#include "resulttable.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int RunLimitMs = 300000;

struct SilentRun
{
    double ms = -1;
    int connections = 0;
    int failed = 0;
};

SilentRun runOn(const BenchOptions &options, int pages)
{
    QTcpServer silent;
    SilentRun result;
    if (!silent.listen(QHostAddress::LocalHost)) {
        return result;
    }
    std::vector<std::unique_ptr<QTcpSocket>> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection()) {
            held.emplace_back(socket);
        }
    });
    SiteSettings site = options.siteSettings();
    site.siteBase = QStringLiteral("https://localhost:%1").arg(silent.serverPort());
    UrlQueue queue;
    RunController controller(queue, site);
    QEventLoop loop;
    QObject::connect(&controller, &RunController::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(RunLimitMs, &loop, &QEventLoop::quit);
    int done = 0;
    QObject::connect(&controller, &RunController::progressed, &loop,
                     [&done](int pagesDone, int) { done = pagesDone; });
    QElapsedTimer clock;
    clock.start();
    controller.start(pages);
    // No page of the silent site is read: a failure says why, an empty reason
    // is a page read. The first comes 10 s on, well after this.
    int failed = 0;
    QObject::connect(controller.worker(), &thread_html::pageDone, &loop,
                     [&failed](const QString &failure) { failed += !failure.isEmpty(); });
    loop.exec();
    if (done == pages) {
        result.ms = clock.nsecsElapsed() / 1e6;
    }
    result.connections = int(held.size());
    result.failed = failed;
    return result;
}

int measure(const BenchOptions &options)
{
    ResultTable results(options.results);
    for (const int pages : {4, 20}) {
        const SilentRun run = runOn(options, pages);
        std::fprintf(stderr, "silent TLS site, %d pages: %.0f ms, %d connections, %d failed\n",
                     pages, run.ms, run.connections, run.failed);
        if (run.ms < 0 || run.failed != pages) {
            return 1;
        }
        results.limit(QStringLiteral("silent TLS site: %1 pages, start to closing text").arg(pages),
                      run.ms, QStringLiteral("ms"), 30000);
        results.limit(QStringLiteral("silent TLS site: %1 pages, connections tried").arg(pages),
                      run.connections, QStringLiteral("connections"), 8);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runCoreBenchmark(argc, argv, measure);
}
