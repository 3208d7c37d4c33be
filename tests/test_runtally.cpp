#include "collect/runtally.h"

#include <QtTest>

class TestRunTally : public QObject
{
    Q_OBJECT

private slots:
    void closingBox_data();
    void closingBox();
    void startsAnew();
};

void TestRunTally::closingBox_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("failures"); // one per page done, empty when read
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("reasons");

    const QString refused = QStringLiteral("无法连接到网站");
    const QString stalled = QStringLiteral("网站长时间没有响应");
    QTest::newRow("every page read")
        << 3 << QStringList{"", "", ""} << QStringLiteral("所有数据采集完毕!") << QStringList();
    QTest::newRow("one of three failed")
        << 3 << QStringList{"", stalled, ""} << QStringLiteral("数据采集完毕，其中 1 页获取失败!")
        << QStringList{stalled};
    QTest::newRow("every page failed, one reason once")
        << 2 << QStringList{refused, refused} << QStringLiteral("数据采集失败，2 页全部获取失败!")
        << QStringList{refused};
    QTest::newRow("reasons in the order they came")
        << 4 << QStringList{stalled, "", refused, stalled}
        << QStringLiteral("数据采集完毕，其中 3 页获取失败!") << QStringList{stalled, refused};
    QTest::newRow("a single page that failed")
        << 1 << QStringList{refused} << QStringLiteral("数据采集失败!") << QStringList{refused};
}

void TestRunTally::closingBox()
{
    QFETCH(int, pages);
    QFETCH(QStringList, failures);
    QFETCH(QString, text);
    QFETCH(QStringList, reasons);
    RunTally run;
    run.start(pages);
    for (const QString &failure : failures) {
        run.pageDone(failure);
    }
    QCOMPARE(run.done(), failures.size());
    QCOMPARE(run.closingText(), text);
    QCOMPARE(run.reasons(), reasons);
}

void TestRunTally::startsAnew()
{
    RunTally run;
    run.start(2);
    run.pageDone(QStringLiteral("页面过大"));
    run.pageDone(QStringLiteral("页面过大"));
    run.start(5);
    QCOMPARE(run.pages(), 5);
    QCOMPARE(run.done(), 0);
    QCOMPARE(run.failed(), 0);
    QVERIFY(run.reasons().isEmpty());
    run.pageDone(QString());
    QCOMPARE(run.closingText(), QStringLiteral("所有数据采集完毕!"));
}

QTEST_APPLESS_MAIN(TestRunTally)
#include "test_runtally.moc"
