#include "collect/runtally.h"

#include <QtTest>

class TestRunTally : public QObject
{
    Q_OBJECT

private slots:
    void closingBox_data();
    void closingBox();
    void startsAnew();
    void pagesWithoutNumbers_data();
    void pagesWithoutNumbers();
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
    // When every page failed the line changes from finished-with-failures to failed. Both pages
    // give the same reason, so the count is 2 but the reason list has one entry.
    QTest::newRow("every page failed, one reason once")
        << 2 << QStringList{refused, refused} << QStringLiteral("数据采集失败，2 页全部获取失败!")
        << QStringList{refused};
    // Three failures but two reasons: the second stall adds to the count of 3 and leaves the list
    // as it was, in order of first appearance.
    QTest::newRow("reasons in the order they came")
        << 4 << QStringList{stalled, "", refused, stalled}
        << QStringLiteral("数据采集完毕，其中 3 页获取失败!") << QStringList{stalled, refused};
    // A run of one page gets a failure line without a count.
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
    QCOMPARE(run.boxReasons(), reasons);
}

// A second start() has to wipe the counters and the reasons of the run before, or its failures
// would show up in the next closing box.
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
    // One page of five is enough here: the closing line goes by the outcomes reported so far, not
    // by the pages still missing.
    run.pageDone(QString());
    QCOMPARE(run.closingText(), QStringLiteral("所有数据采集完毕!"));
}

// Each page of a run as one word: "numbers" (read, gave some, with 200),
// "numbers 403" (an error status whose page still held cards), "none 200",
// "none 403" and the like (read, gave none, with that status), "none 403
// check" (a page that asks for a check in a browser), "failed" (the fetch
// failed: connection dropped).
void TestRunTally::pagesWithoutNumbers_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines"); // boxReasons(): the lines under the text

    const QString dropped = QStringLiteral("连接中断");
    const QString changed = QStringLiteral("页面里没有找到号码（网站可能已改版）");
    const QString refused = QStringLiteral("网站拒绝了本程序的访问（HTTP 403）");
    const QString check = QStringLiteral("网站要求在浏览器中完成人机验证（HTTP 403）");
    const QString serverError = QStringLiteral("网站自身出错（HTTP 503）");
    const QString noNumbers = QStringLiteral("没有采集到号码");
    QTest::newRow("every page gave numbers") << QStringList{"numbers", "numbers", "numbers"}
                                             << QStringLiteral("所有数据采集完毕!") << QStringList();
    QTest::newRow("cards on an error page count as numbers")
        << QStringList{"numbers", "numbers 403"} << QStringLiteral("所有数据采集完毕!")
        << QStringList();
    QTest::newRow("some gave none with 200")
        << QStringList{"numbers", "none 200", "none 200", "numbers", "none 200"}
        << QStringLiteral("数据采集完毕，其中 3 页没有号码!") << QStringList();
    QTest::newRow("some gave none with 404")
        << QStringList{"numbers", "none 404", "numbers"}
        << QStringLiteral("数据采集完毕，其中 1 页没有号码!")
        << QStringList{QStringLiteral("网站返回错误（HTTP 404）")};
    QTest::newRow("failed and none side by side")
        << QStringList{"failed", "numbers", "none 200", "failed", "none 200", "none 200"}
        << QStringLiteral("数据采集完毕，其中 2 页获取失败，3 页没有号码!") << QStringList{dropped};
    QTest::newRow("failed and none with 403")
        << QStringList{"none 403", "failed", "numbers"}
        << QStringLiteral("数据采集完毕，其中 1 页获取失败，1 页没有号码!")
        << QStringList{dropped, refused};
    QTest::newRow("every page blocked")
        << QStringList{"none 403", "none 403", "none 403"} << noNumbers << QStringList{refused};
    QTest::newRow("every page a challenge")
        << QStringList{"none 403 check", "none 403 check"} << noNumbers << QStringList{check};
    QTest::newRow("a challenge beside a plain refusal, each named once")
        << QStringList{"none 403 check", "none 403", "none 403 check"} << noNumbers
        << QStringList{check, refused};
    QTest::newRow("a single page blocked")
        << QStringList{"none 503"} << noNumbers << QStringList{serverError};
    QTest::newRow("blocked with two statuses, each named once")
        << QStringList{"none 403", "none 503", "none 403"} << noNumbers
        << QStringList{refused, serverError};
    QTest::newRow("too many requests")
        << QStringList{"none 429"} << noNumbers
        << QStringList{QStringLiteral("请求过于频繁，网站暂时拒绝访问（HTTP 429）")};
    QTest::newRow("every page in another layout")
        << QStringList{"none 200", "none 200"} << noNumbers << QStringList{changed};
    QTest::newRow("an error status names the cause over a 200")
        << QStringList{"none 200", "none 403"} << noNumbers << QStringList{refused};
    QTest::newRow("no number where the rest failed")
        << QStringList{"failed", "none 200", "failed"} << noNumbers
        << QStringList{dropped, changed};
    QTest::newRow("every page failed, as before")
        << QStringList{"failed", "failed"} << QStringLiteral("数据采集失败，2 页全部获取失败!")
        << QStringList{dropped};
}

void TestRunTally::pagesWithoutNumbers()
{
    QFETCH(QStringList, pages);
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    const QString dropped = QStringLiteral("连接中断");
    RunTally run;
    run.start(pages.size());
    int failed = 0;
    int without = 0;
    for (const QString &page : pages) {
        const QStringList words = page.split(QLatin1Char(' '));
        const int status = words.value(1, QStringLiteral("200")).toInt();
        const bool check = words.value(2) == QLatin1String("check");
        if (words.first() == QLatin1String("failed")) {
            run.pageDone(dropped);
            ++failed;
        } else if (words.first() == QLatin1String("numbers")) {
            run.pageRead(3, status, check);
        } else {
            run.pageRead(0, status, check);
            ++without;
        }
    }
    QCOMPARE(run.done(), pages.size());
    QCOMPARE(run.failed(), failed);
    QCOMPARE(run.withoutNumbers(), without);
    QCOMPARE(run.closingText(), text);
    QCOMPARE(run.boxReasons(), lines);
    // reasons() are those of failed fetches alone.
    QCOMPARE(run.reasons(), failed > 0 ? QStringList{dropped} : QStringList());
}

QTEST_APPLESS_MAIN(TestRunTally)
#include "test_runtally.moc"
