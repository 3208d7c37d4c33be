// The program's end: closing the main window with four transfers in flight
// ends the process within a second, cleanly (the sanitizer builds run this
// too, and a report fails the exit code).
#include "localsite.h"
#include "pages.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>

class TestShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void closingWithFourInFlightEndsTheProgram();

private:
    std::unique_ptr<LocalSite> m_site;
};

void TestShutdown::initTestCase()
{
    m_site = std::make_unique<LocalSite>();
    QVERIFY2(m_site->isReady(), qPrintable(m_site->error()));
}

void TestShutdown::closingWithFourInFlightEndsTheProgram()
{
    // A site that has stopped answering.
    QJsonObject routes;
    for (int page = 0; page < 8; ++page) {
        routes.insert(Pages::listingPath(page), LocalSite::fault(QStringLiteral("stall-headers")));
    }
    m_site->setRoutes(routes);
    m_site->markRequests();

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QStringLiteral(TAVRIMO_CLOSE_PROBE),
                  {m_site->base(), m_site->caFile(), QStringLiteral("8")});
    QVERIFY(program.waitForStarted(10000));
    // Slow under the sanitizers: the window and the first handshakes.
    QTRY_COMPARE_WITH_TIMEOUT(m_site->requestedPaths().size(), 4, 30000);
    QTest::qWait(200);
    QCOMPARE(m_site->requestedPaths().size(), 4);
    QCOMPARE(program.state(), QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    program.write("close\n");
    QVERIFY(program.waitForFinished(10000));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    // It closed its four connections on the way out.
    QTRY_COMPARE_WITH_TIMEOUT(m_site->accesses().size(), 4, 5000);
    QCOMPARE(m_site->requestedPaths().size(), 4);
}

TAVRIMO_TEST_MAIN(TestShutdown)
#include "test_shutdown.moc"
