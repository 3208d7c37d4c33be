// When the memory of a large page's tree goes back to the system: not after
// every page (the next one would fault it all in again), but once the run or
// the read has ended, or once freed trees add up past LargeParseTurn's bound.
#include "html/htmldocument.h"
#include "html/largeparseturn.h"
#include "pages.h"
#include "sanitized.h"
#include "testmain.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// This process's resident memory, or -1.
qint64 resident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return -1;
}

} // namespace

class TestHeapHandBack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void treesStayForTheNextPageUntilTheRunEnds();
    void treesThatAddUpGoBackOnTheirOwn();

private:
    QString m_large;
};

void TestHeapHandBack::initTestCase()
{
#if defined(TAVRIMO_SANITIZED) || !defined(__GLIBC__)
    QSKIP("only the C library's own heap is handed back, and its size read from /proc");
#endif
    if (resident() < 0) {
        QSKIP("no /proc/self/status to read resident memory from");
    }
    // Its tree takes about 15 MiB, under LargeParseTurn::HandBackAfter.
    m_large = Pages::listing(Pages::cards(0, 2000));
    QVERIFY(m_large.toUtf8().size() >= LargeParseTurn::LargeText);
    // Warm: the first parse sets up what stays for good.
    { const HtmlDocument warm(m_large); }
    LargeParseTurn::handBackHeap();
}

void TestHeapHandBack::treesStayForTheNextPageUntilTheRunEnds()
{
    const qint64 before = resident();
    { const HtmlDocument page(m_large); }
    const qint64 kept = resident();
    // Kept for the next large page to reuse.
    QVERIFY2(kept - before > 4 * MiB, qPrintable(QString::number((kept - before) / MiB)));
    { const HtmlDocument next(m_large); }
    // The next page reused it rather than taking as much again.
    QVERIFY2(resident() - kept < (kept - before) / 2,
             qPrintable(QString::number((resident() - kept) / MiB)));

    LargeParseTurn::handBackHeap();
    const qint64 after = resident();
    QVERIFY2(kept - after > (kept - before) / 2,
             qPrintable(QStringLiteral("%1 MiB kept of %2 MiB")
                            .arg((after - before) / MiB)
                            .arg((kept - before) / MiB)));
}

void TestHeapHandBack::treesThatAddUpGoBackOnTheirOwn()
{
    // Each page's tree is kept for the next, so resident memory stays level
    // from page to page, and falls by about a tree where the trees freed have
    // added up past HandBackAfter: twelve such trees do, several times over.
    qint64 last = resident();
    int handedBack = 0;
    for (int i = 0; i < 12; ++i) {
        { const HtmlDocument page(m_large); }
        const qint64 now = resident();
        if (last - now > 4 * MiB) {
            ++handedBack;
        }
        last = now;
    }
    QVERIFY2(handedBack >= 1, "no page's tree went back to the system");
    QVERIFY2(handedBack <= 4, qPrintable(QString::number(handedBack)));
    LargeParseTurn::handBackHeap();
}

TAVRIMO_TEST_MAIN(TestHeapHandBack)
#include "test_heaphandback.moc"
