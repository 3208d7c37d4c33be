// When a run gives up the rest of its pages: only once its whole first round
// has failed one way that the rest would share.
#include "collect/hopelessrun.h"
#include "reasons/failurereason.h"
#include "testmain.h"

namespace {

QStringList times(int count, const QString &reason)
{
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list << reason;
    }
    return list;
}

QString reason(PageFailure::Kind kind)
{
    return failureReason(kind, QStringLiteral("technical text"));
}

} // namespace

class TestHopelessRun : public QObject
{
    Q_OBJECT

private slots:
    void decidesFromTheFirstRound_data();
    void decidesFromTheFirstRound();
};

void TestHopelessRun::decidesFromTheFirstRound_data()
{
    using Kind = PageFailure::Kind;
    const QString timedOut = reason(Kind::ConnectTimeout);
    const QString tooComplex = reason(Kind::TooComplex);
    const QString read; // a page read
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("givenUpWith"); // empty: the run goes on

    QTest::newRow("four timed out") << times(4, timedOut) << timedOut;
    QTest::newRow("four past the parse bound") << times(4, tooComplex) << tooComplex;
    QTest::newRow("three are not a round") << times(3, timedOut) << QString();
    QTest::newRow("the decision stands") << (times(4, timedOut) << read) << timedOut;
    QTest::newRow("a page read first") << (QStringList{read} + times(6, timedOut)) << QString();
    QTest::newRow("a page read in the round")
        << QStringList{timedOut, timedOut, read, timedOut, timedOut, timedOut, timedOut}
        << QString();
    QTest::newRow("two ways of failing")
        << QStringList{timedOut, tooComplex, timedOut, timedOut, timedOut, timedOut} << QString();
    // The next page may well connect, be read or be answered.
    QTest::newRow("refused") << times(5, reason(Kind::ConnectFailed)) << QString();
    QTest::newRow("stalled") << times(5, reason(Kind::Stalled)) << QString();
    QTest::newRow("error status") << times(5, statusReason(503)) << QString();
    QTest::newRow("too large") << times(5, reason(Kind::TooLarge)) << QString();
    QTest::newRow("other") << times(5, reason(Kind::Other)) << QString();
}

void TestHopelessRun::decidesFromTheFirstRound()
{
    QFETCH(QStringList, pages);
    QFETCH(QString, givenUpWith);
    HopelessRun run(4);
    for (const QString &page : pages) {
        run.pageDone(page);
    }
    QCOMPARE(run.givenUp(), !givenUpWith.isEmpty());
    QCOMPARE(run.reason(), givenUpWith);
}

TAVRIMO_TEST_MAIN(TestHopelessRun)
#include "test_hopelessrun.moc"
