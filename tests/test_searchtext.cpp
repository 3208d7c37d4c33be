#include "search/pagesummary.h"
#include "search/readpages.h"
#include "search/searchtally.h"
#include "search/searchtext.h"

#include <QtTest>

namespace {

QList<MessageEntry> texts(const QStringList &contents)
{
    QList<MessageEntry> entries;
    int minute = 59;
    for (const QString &content : contents) {
        entries.append({content, QStringLiteral("2027-01-01 10:%1:00").arg(minute--)});
    }
    return entries;
}

ReadPage pageOf(int messages)
{
    QStringList contents;
    for (int i = 0; i < messages; ++i) {
        contents.append(QStringLiteral("text %1").arg(i));
    }
    return ReadPage{texts(contents), 200, true};
}

} // namespace

class TestSearchText : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void keptPagesAge();
    void keptPagesBounds_data();
    void keptPagesBounds();
    void tally_data();
    void tally();
    void summary_data();
    void summary();
};

void TestSearchText::matching_data()
{
    QTest::addColumn<QStringList>("contents");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("first");

    const QStringList douyin{QStringLiteral("【星屿视频】验证码 1234"),
                             QStringLiteral("【抖音】验证码 482913，5 分钟内有效"),
                             QStringLiteral("【抖音】您正在登录")};
    QTest::newRow("a brand, first of two") << douyin << QStringLiteral("抖音") << 1;
    QTest::newRow("not on the page") << douyin << QStringLiteral("微信") << -1;
    QTest::newRow("empty word matches nothing") << douyin << QString() << -1;

    const QStringList latin{QStringLiteral("no code here"), QStringLiteral("[Abc] Your code is 8963")};
    QTest::newRow("lower case finds mixed") << latin << QStringLiteral("abc") << 1;
    QTest::newRow("upper case finds mixed") << latin << QStringLiteral("ABC") << 1;
    QTest::newRow("full-width finds half-width") << latin << QStringLiteral("ＡＢＣ") << 1;
    const QStringList wide{QStringLiteral("【ＡＢＣ银行】验证码１２３４")};
    QTest::newRow("half-width finds full-width") << wide << QStringLiteral("abc") << 0;
    QTest::newRow("half-width digits find full-width") << wide << QStringLiteral("1234") << 0;
    QTest::newRow("half-width katakana") << QStringList{QStringLiteral("ｶﾀｶﾅ")}
                                         << QStringLiteral("カタカナ") << 0;

    QStringList many;
    for (int i = 0; i < 25; ++i) {
        many.append(QStringLiteral("【云雀出行】验证码 %1").arg(100000 + i));
    }
    many[23] = QStringLiteral("【Telegram】code 55555");
    QTest::newRow("past the first 20") << many << QStringLiteral("telegram") << 23;
}

void TestSearchText::matching()
{
    QFETCH(QStringList, contents);
    QFETCH(QString, word);
    QFETCH(int, first);
    QCOMPARE(firstMatching(texts(contents), word), first);
}

void TestSearchText::keptPagesAge()
{
    ReadPages pages(10, 1000, 300000);
    QVERIFY(!pages.fresh(QStringLiteral("861"), 0));
    pages.keep(QStringLiteral("861"), pageOf(3), 1000);
    QVERIFY(pages.fresh(QStringLiteral("861"), 1000));
    QCOMPARE(pages.fresh(QStringLiteral("861"), 300999)->entries.size(), 3);
    QVERIFY(!pages.fresh(QStringLiteral("861"), 301000));
    QVERIFY(!pages.fresh(QStringLiteral("862"), 1000));

    // A new read replaces the old one and counts its texts once.
    pages.keep(QStringLiteral("861"), pageOf(5), 400000);
    QCOMPARE(pages.numbers(), 1);
    QCOMPARE(pages.texts(), 5);
    QCOMPARE(pages.fresh(QStringLiteral("861"), 400001)->entries.size(), 5);

    pages.clear();
    QCOMPARE(pages.numbers(), 0);
    QCOMPARE(pages.texts(), 0);
    QVERIFY(!pages.fresh(QStringLiteral("861"), 400001));
}

void TestSearchText::keptPagesBounds_data()
{
    QTest::addColumn<int>("maxNumbers");
    QTest::addColumn<int>("maxTexts");
    QTest::addColumn<QList<int>>("sizes"); // messages of numbers 0, 1, ... read in turn
    QTest::addColumn<QList<int>>("kept");  // the numbers still kept

    QTest::newRow("within both") << 4 << 100 << QList<int>{3, 3, 3} << QList<int>{0, 1, 2};
    QTest::newRow("numbers: oldest goes") << 2 << 100 << QList<int>{1, 1, 1} << QList<int>{1, 2};
    QTest::newRow("texts: oldest go until it fits")
        << 10 << 10 << QList<int>{4, 4, 4, 6} << QList<int>{2, 3};
    QTest::newRow("a page larger than the bound is not kept")
        << 10 << 10 << QList<int>{4, 11} << QList<int>{0};
}

void TestSearchText::keptPagesBounds()
{
    QFETCH(int, maxNumbers);
    QFETCH(int, maxTexts);
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, kept);
    ReadPages pages(maxNumbers, maxTexts, 300000);
    for (int i = 0; i < sizes.size(); ++i) {
        pages.keep(QString::number(i), pageOf(sizes.at(i)), i);
    }
    QList<int> still;
    int texts = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        if (pages.fresh(QString::number(i), sizes.size())) {
            still.append(i);
            texts += sizes.at(i);
        }
    }
    QCOMPARE(still, kept);
    QCOMPARE(pages.numbers(), kept.size());
    QCOMPARE(pages.texts(), texts);
    QVERIFY(pages.texts() <= maxTexts);
}

void TestSearchText::tally_data()
{
    // Each step: "y" read and matched, "n" read without the word, or
    // "STATUS reason" a page that failed.
    QTest::addColumn<int>("numbers");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("end");

    QTest::newRow("found some")
        << 4 << QStringList{"y", "n", "y", "n"} << false
        << QStringLiteral("已读 4 / 4 个号码 · 找到 2 个") << QStringLiteral("找到 2 个号码");
    QTest::newRow("found none")
        << 2 << QStringList{"n", "n"} << false << QStringLiteral("已读 2 / 2 个号码 · 找到 0 个")
        << QStringLiteral("没有号码的短信包含这段文字");
    QTest::newRow("failures counted once per reason, in order")
        << 5 << QStringList{"y", "500 网站出错", "0 连接超时", "500 网站出错", "n"} << false
        << QStringLiteral("已读 5 / 5 个号码 · 找到 1 个")
        << QStringLiteral("找到 1 个号码，3 个号码读取失败：网站出错；连接超时");
    QTest::newRow("three refusals in a row stop it")
        << 10 << QStringList{"y", "403 拒绝", "429 太多", "403 拒绝"} << true
        << QStringLiteral("已读 4 / 10 个号码 · 找到 1 个")
        << QStringLiteral("网站连续拒绝读取短信，搜索已停止 · 已读 4 / 10 个号码 · 找到 1 个");
    QTest::newRow("a read between refusals starts the count anew")
        << 10 << QStringList{"403 拒绝", "403 拒绝", "n", "403 拒绝", "403 拒绝"} << false
        << QStringLiteral("已读 5 / 10 个号码 · 找到 0 个")
        << QStringLiteral("没有号码的短信包含这段文字，4 个号码读取失败：拒绝");
    QTest::newRow("every page failed: nothing said of the word")
        << 2 << QStringList{"500 网站出错", "0 连接超时"} << false
        << QStringLiteral("已读 2 / 2 个号码 · 找到 0 个")
        << QStringLiteral("2 个号码读取失败：网站出错；连接超时");
    QTest::newRow("another failure between refusals too")
        << 10 << QStringList{"403 拒绝", "403 拒绝", "404 不在", "429 太多"} << false
        << QStringLiteral("已读 4 / 10 个号码 · 找到 0 个")
        << QStringLiteral("4 个号码读取失败：拒绝；不在；太多");
}

void TestSearchText::tally()
{
    QFETCH(int, numbers);
    QFETCH(QStringList, steps);
    QFETCH(bool, refused);
    QFETCH(QString, progress);
    QFETCH(QString, end);
    SearchTally search;
    search.start(99);
    search.pageFailed(QStringLiteral("from before"), 403);
    search.start(numbers);
    for (const QString &step : steps) {
        if (step == QLatin1String("y") || step == QLatin1String("n")) {
            search.pageRead(step == QLatin1String("y"));
        } else {
            const int space = step.indexOf(QLatin1Char(' '));
            search.pageFailed(step.mid(space + 1), step.left(space).toInt());
        }
    }
    QCOMPARE(search.refused(), refused);
    QCOMPARE(search.progressText(), progress);
    QCOMPARE(search.endText(false), end);
    if (!refused) {
        QCOMPARE(search.endText(true), QStringLiteral("搜索已停止 · ") + progress);
    }
}

void TestSearchText::summary_data()
{
    QTest::addColumn<QList<MessageEntry>>("entries");
    QTest::addColumn<QString>("line");

    QTest::newRow("newest first, all counted")
        << texts({"a", "b", "c"}) << QStringLiteral("最新短信 2027-01-01 10:59:00 · 共 3 条");
    QTest::newRow("time as the site writes it, its spaces tidied")
        << QList<MessageEntry>{{QStringLiteral("a"), QStringLiteral("\n  3 分钟前 \n")}}
        << QStringLiteral("最新短信 3 分钟前 · 共 1 条");
    QTest::newRow("no texts") << QList<MessageEntry>() << QStringLiteral("暂无短信");
    QTest::newRow("a time that holds a placeholder")
        << QList<MessageEntry>{{QStringLiteral("a"), QStringLiteral("%1 %2")}}
        << QStringLiteral("最新短信 %1 %2 · 共 1 条");
}

void TestSearchText::summary()
{
    QFETCH(QList<MessageEntry>, entries);
    QFETCH(QString, line);
    QCOMPARE(pageSummary(entries), line);
}

QTEST_GUILESS_MAIN(TestSearchText)
#include "test_searchtext.moc"
