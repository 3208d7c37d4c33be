// Memory stays bounded whatever the site sends: a 20-page run over pages
// built to cost the most (floods of elements, nesting, attributes, cards), a
// reader and four watches reading such pages at once keep the program's peak
// resident memory under a bound, and give it back afterwards.
#include "app/sitesettings.h"
#include "collect/recordlimits.h"
#include "jobs/jobthread.h"
#include "localsite.h"
#include "messages/messagereader.h"
#include "modalcloser.h"
#include "number/numbermessages.h"
#include "pages.h"
#include "readerwatch.h"
#include "sanitized.h"
#include "testmain.h"
#include "window/numberwindow.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

#include <memory>
#include <vector>

namespace {

constexpr qint64 MiB = 1024 * 1024;
// The program at its peak, and what it may keep once the pages are gone.
constexpr qint64 PeakBound = 400 * MiB;
constexpr qint64 KeptBound = 50 * MiB;

// A figure of this process from /proc/self/status, in bytes; -1 when none.
qint64 statusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return -1;
}

// From here on the peak counts anew (Linux's clear_refs).
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

QJsonObject hostile(const QString &kind)
{
    return {{QStringLiteral("generate"), kind},
            {QStringLiteral("size"), SiteSettings().maxBodyBytes - 4096}};
}

QString messagePath(int number)
{
    return Pages::messagePath(QStringLiteral("86139%1").arg(number));
}

} // namespace

class TestBounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostilePagesKeepMemoryBounded();

private:
    WindowFixture m_fixture;
};

void TestBounds::initTestCase()
{
#ifdef TAVRIMO_SANITIZED
    QSKIP("a sanitizer's shadow memory makes resident memory no measure of the program's");
#endif
    if (statusBytes("VmHWM") < 0) {
        QSKIP("no /proc/self/status to read resident memory from");
    }
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestBounds::hostilePagesKeepMemoryBounded()
{
    SiteSettings settings = m_fixture.site().settings();
    settings.stallTimeoutMs = 5000;
    settings.totalTimeoutMs = 20000;
    // Shorter than the program's, so that the run is over sooner; the memory
    // a page may take is the program's.
    settings.parseLimitMs = 2000;
    QVERIFY(m_fixture.open(settings));
    NumberWindow *window = m_fixture.window();
    ModalCloser closer;

    // Twelve pages of cards fill the table past its rows; the others cost
    // the parser its most.
    const QStringList others{QStringLiteral("br"), QStringLiteral("nested-div"),
                             QStringLiteral("attributes"), QStringLiteral("messages")};
    QJsonObject routes;
    for (int page = 0; page < 20; ++page) {
        routes.insert(Pages::listingPath(page),
                      page < 12 ? hostile(QStringLiteral("cards")) : hostile(others.at(page % 4)));
    }
    const QStringList watched{QStringLiteral("br"), QStringLiteral("nested-div"),
                              QStringLiteral("messages"), QStringLiteral("attributes")};
    for (int number = 0; number < watched.size(); ++number) {
        routes.insert(messagePath(number), hostile(watched.at(number)));
    }
    routes.insert(messagePath(9), hostile(QStringLiteral("br")));
    m_fixture.site().setRoutes(routes);

    // Where the program stands with its window up and libraries loaded.
    window->addItem({QStringLiteral("861399"), "/l", "在线", "中国"});
    window->clearTable();
    const qint64 before = statusBytes("VmRSS");
    QVERIFY(resetPeak());

    WatchTiming timing;
    timing.intervalMs = 1000;
    timing.jitterMs = 200;
    std::vector<std::unique_ptr<NumberMessages>> watches;
    for (int number = 0; number < watched.size(); ++number) {
        watches.push_back(std::make_unique<NumberMessages>(
            settings, settings.siteBase + messagePath(number), QString::number(number), timing,
            MessageReader::RowCount));
        watches.back()->setWatching(true);
    }
    auto *combox = window->findChild<QComboBox *>(QStringLiteral("combox"));
    combox->setCurrentText(QStringLiteral("20"));
    window->findChild<QPushButton *>(QStringLiteral("butadd"))->click();
    // A reader's first read of such a page, on the GUI thread, meanwhile.
    window->addItem({QStringLiteral("861399"), "/l", "在线", "中国"});
    m_fixture.table()->selectRow(m_fixture.table()->rowCount() - 1);
    {
        ReaderWatch readers([](MessageReader *reader) { reader->close(); });
        window->phone_read();
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        closer.texts().contains(QStringLiteral("所有数据采集完毕!"))
            || closer.texts().join(QString()).contains(QStringLiteral("数据采集")),
        150000);
    watches.clear();
    QTRY_COMPARE_WITH_TIMEOUT(JobThread::running(), 0, 20000);
    const qint64 peak = statusBytes("VmHWM");
    const int rows = m_fixture.table()->rowCount();
    const QStringList said = closer.fullTexts();

    // The rows the run brought go with the table; then what stays is ours.
    window->clearTable();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 after = statusBytes("VmRSS");
    qInfo("resident: %.0f MiB before, %.0f MiB at the peak, %.0f MiB after; %d rows",
          double(before) / MiB, double(peak) / MiB, double(after) / MiB, rows);
    for (const QString &text : said) {
        qInfo("%s", qPrintable(text));
    }

    QVERIFY2(peak < PeakBound, qPrintable(QString::number(peak / MiB)));
    QVERIFY2(after - before < KeptBound, qPrintable(QString::number((after - before) / MiB)));
    // The table took no more rows than it holds, and the box said why.
    QCOMPARE(rows, MaxTableRows);
    const QString closing = said.filter(QStringLiteral("数据采集")).value(0);
    QVERIFY2(closing.contains(QStringLiteral("每页只取前 10000 个")), qPrintable(closing));
    QVERIFY2(closing.contains(QStringLiteral("表格已满 100000 行")), qPrintable(closing));
}

TAVRIMO_TEST_MAIN(TestBounds)
#include "test_bounds.moc"
