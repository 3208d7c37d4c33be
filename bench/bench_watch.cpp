// Five readers watching their numbers, each polling every second, for 30 s
// while the main window runs 20-page collections one after another: the
// longest time the GUI thread could not turn, beside the same 30 s of runs
// with no reader open: the stall the readers add is the figure.
//
// Then memory: five readers watching a busy number whose 25,500 texts are all
// new at every poll, for the polls of a whole watch (30 minutes at 10 s, the
// interval cut short here): resident memory at its peak, once the watches
// end, and once the readers close, beside the readers open and not watching.
#include "app/siteclient.h"
#include "app/sitepaths.h"
#include "benchmain.h"
#include "collectionrun.h"
#include "lagprobe.h"
#include "messages/messagereader.h"
#include "messages/watchcontrol.h"
#include "number/numbermessages.h"
#include "resident.h"
#include "resulttable.h"
#include "taketurns.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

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

const int BusyRows = 25500;
const int WatchPolls = 30 * 60 / 10;

struct Memory
{
    long beforeKiB = 0; // no reader open yet
    long openKiB = 0;   // the readers open, their first page read, not watching
    long peakKiB = 0;  // while they watch
    long endedKiB = 0; // their watches ended, the readers still open
    long closedKiB = 0;
    int mostRemembered = 0; // by one watch
    int polls = 0;
};

// The demo site's routes, in its state folder beside its CA.
bool route(const BenchOptions &options, const QJsonObject &routes)
{
    QSaveFile file(QFileInfo(options.caFile).dir().filePath(QStringLiteral("routes.json")));
    return file.open(QIODevice::WriteOnly)
        && file.write(QJsonDocument(routes).toJson(QJsonDocument::Compact)) >= 0 && file.commit();
}

QString busyNumber(int i)
{
    return QStringLiteral("86138000001%1").arg(i, 2, 10, QLatin1Char('0'));
}

Memory watchMemory(const BenchOptions &options)
{
    const SiteSettings site = options.siteSettings();
    QJsonObject routes;
    for (int i = 0; i < Readers; ++i) {
        const QUrl address(SitePaths::messagePage(site.siteBase, busyNumber(i)));
        routes.insert(address.path(QUrl::FullyEncoded),
                      QJsonObject{{QStringLiteral("changing_rows"), BusyRows}});
    }
    if (!route(options, routes)) {
        return {};
    }
    WatchTiming timing;
    timing.intervalMs = 10;
    timing.jitterMs = 0;
    Memory memory;
    std::vector<int> polled(Readers, 0);
    std::vector<std::unique_ptr<MessageReader>> open;
    std::vector<NumberMessages *> watches;
    SiteClient client(site);
    memory.beforeKiB = residentKiB();
    for (int i = 0; i < Readers; ++i) {
        auto reader = std::make_unique<MessageReader>();
        const QString address = SitePaths::messagePage(site.siteBase, busyNumber(i));
        auto *messages = new NumberMessages(site, address, busyNumber(i), timing,
                                            MessageReader::RowCount, reader.get());
        reader->follow(messages);
        if (!messages->readFirst(client).isEmpty() || messages->rememberedMessages() != BusyRows) {
            std::fprintf(stderr, "the busy page was not read whole\n");
            return {};
        }
        QObject::connect(messages, &NumberMessages::changed, [&, i, messages](const NumberPage &page) {
            if (page.change != NumberPage::Change::Polled || page.readFailed()) {
                return;
            }
            memory.peakKiB = std::max(memory.peakKiB, residentKiB());
            memory.mostRemembered = std::max(memory.mostRemembered, messages->rememberedMessages());
            ++memory.polls;
            if (++polled[size_t(i)] >= WatchPolls) {
                messages->setWatching(false);
            }
        });
        reader->show();
        watches.push_back(messages);
        open.push_back(std::move(reader));
    }
    QCoreApplication::processEvents();
    memory.openKiB = residentKiB();
    for (NumberMessages *messages : watches) {
        messages->setWatching(true);
    }
    QElapsedTimer clock;
    clock.start();
    while (std::any_of(watches.cbegin(), watches.cend(),
                       [](const NumberMessages *m) { return m->isWatching() || m->isPolling(); })) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (clock.hasExpired(30 * 60 * 1000)) {
            std::fprintf(stderr, "the watches did not end\n");
            return {};
        }
    }
    QCoreApplication::processEvents();
    memory.endedKiB = residentKiB();
    open.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    memory.closedKiB = residentKiB();
    route(options, {});
    return memory;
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

    const Memory memory = watchMemory(options);
    if (memory.polls < Readers * WatchPolls) {
        std::fputs("the memory session failed\n", stderr);
        return 1;
    }
    std::fprintf(stderr,
                 "watch memory: %d readers, %d polls of %d new texts each: resident %.0f MB before, "
                 "%.0f MB open, %.0f MB at the peak, %.0f MB once the watches ended, %.0f MB once "
                 "the readers closed; at most %d texts remembered by one watch\n",
                 Readers, memory.polls, BusyRows, memory.beforeKiB / 1024.0,
                 memory.openKiB / 1024.0, memory.peakKiB / 1024.0,
                 memory.endedKiB / 1024.0, memory.closedKiB / 1024.0, memory.mostRemembered);
    results.limit(QStringLiteral("5 readers watching 25,500 new texts a poll for a whole watch: "
                                 "peak resident"),
                  memory.peakKiB / 1024.0, QStringLiteral("MB"), 400);
    results.limit(QStringLiteral("the same once the readers closed: resident above before they "
                                 "opened"),
                  (memory.closedKiB - memory.beforeKiB) / 1024.0, QStringLiteral("MB"), 50);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWindowBenchmark(argc, argv, measure);
}
