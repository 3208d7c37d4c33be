// Five readers watching their numbers, each polling every second, for 30 s
// while the main window runs 20-page collections one after another: the
// longest time the GUI thread could not turn, beside the same 30 s of runs
// with no reader open: the stall the readers add is the figure.
#include "app/siteclient.h"
#include "app/sitepaths.h"
#include "benchmain.h"
#include "collectionrun.h"
#include "lagprobe.h"
#include "messages/messagereader.h"
#include "messages/watchcontrol.h"
#include "number/numbermessages.h"
#include "resulttable.h"
#include "taketurns.h"

#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int Readers = 5;
const int Pages = 20;
const int SessionMs = 30000;
const int RunLimitMs = 60000;

struct Session
{
    double worstLagMs = -1; // over the whole session; -1: it did not run
    int runs = 0;
    int polls = 0;
};

// Runs back to back for the session's length, with `readers` readers
// watching meanwhile.
Session session(const SiteSettings &site, int readers)
{
    CollectionRun collection(site, Pages);
    if (!collection.open()) {
        return {};
    }
    SiteClient client(site);
    WatchTiming timing;
    timing.intervalMs = 1000;
    timing.jitterMs = 0;
    Session result;
    std::vector<std::unique_ptr<MessageReader>> open;
    for (int i = 0; i < readers; ++i) {
        auto reader = std::make_unique<MessageReader>();
        const QString number = QStringLiteral("86138000000%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString address = SitePaths::messagePage(site.siteBase, number);
        auto *messages = new NumberMessages(site, address, number, timing,
                                            MessageReader::RowCount, reader.get());
        reader->follow(messages);
        if (!messages->readFirst(client).isEmpty()) {
            return {};
        }
        QObject::connect(messages, &NumberMessages::changed, [&result](const NumberPage &page) {
            result.polls += page.change == NumberPage::Change::Polled ? 1 : 0;
        });
        reader->show();
        reader->watchControl()->setWatching(true);
        open.push_back(std::move(reader));
    }
    LagProbe probe;
    probe.start();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < SessionMs) {
        const CollectionRun::Result run = collection.run(RunLimitMs);
        if (run.ms < 0 || run.boxText != QStringLiteral("所有数据采集完毕!")) {
            std::fprintf(stderr, "a run failed: %s\n", qPrintable(run.boxText));
            return {};
        }
        ++result.runs;
    }
    probe.stop();
    result.worstLagMs = probe.worstMs();
    return result;
}

int measure(const BenchOptions &options)
{
    const SiteSettings site = options.siteSettings();

    // Not counted: loads fonts and styles, warms the site.
    CollectionRun warm(site, Pages);
    if (!warm.open() || warm.run(RunLimitMs).ms < 0) {
        std::fputs("the warm-up run failed\n", stderr);
        return 1;
    }

    // Each session is 30 s of runs already; one of each, in turn.
    Session watching;
    Session alone;
    takeTurns(
        0, [&] { watching = session(site, Readers); }, [&] { alone = session(site, 0); });
    if (watching.worstLagMs < 0 || alone.worstLagMs < 0 || watching.polls == 0) {
        std::fputs("a session failed\n", stderr);
        return 1;
    }
    std::fprintf(stderr,
                 "watch: %d readers polled %d times in %d s of %d runs of %d pages, longest "
                 "GUI stall %.1f ms; with no reader, %d runs, longest stall %.1f ms\n",
                 Readers, watching.polls, SessionMs / 1000, watching.runs, Pages,
                 watching.worstLagMs, alone.runs, alone.worstLagMs);

    ResultTable results(options.results);
    // What watching costs is what it adds to the runs' own stall: their
    // completion boxes make most of it.
    results.added(QStringLiteral("5 readers watching at 1 s for 30 s during 20-page runs: "
                                 "longest GUI stall, against the same runs with no reader"),
                  watching.worstLagMs, alone.worstLagMs, QStringLiteral("ms"), 5);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWindowBenchmark(argc, argv, measure);
}
