// The filter's rules on plain values: what counts as typed digits, which row
// a filter lets through, how the choices count their texts. No site and no
// window: tests/test_filter.cpp checks the bar and the table that use them.
#include "testmain.h"
#include "window/numberfilter.h"

#include <optional>

class TestNumberFilter : public QObject
{
    Q_OBJECT

private slots:
    void numberDigits_data();
    void numberDigits();
    void filterMatches_data();
    void filterMatches();
    void emptyAndEqual_data();
    void emptyAndEqual();
    void choicesCountTexts_data();
    void choicesCountTexts();
};

void TestNumberFilter::numberDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    QTest::newRow("spaces and plus") << "+86 139 0000 1111"
                                     << "8613900001111";
    QTest::newRow("dashes") << "852-6139-0000"
                            << "85261390000";
    QTest::newRow("line breaks, tabs, ideographic space")
        << QStringLiteral("\r\n86\t139\u30000000\r\n") << "861390000";
    QTest::newRow("nothing but separators") << " + - "
                                            << "";
    QTest::newRow("other characters stay") << "(86) 139.0"
                                           << "(86)139.0";
}

void TestNumberFilter::numberDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QCOMPARE(::numberDigits(text), digits);
}

void TestNumberFilter::filterMatches_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("matches");
    QTest::newRow("nothing typed") << ""
                                   << "+86 139" << true;
    QTest::newRow("separators on both sides") << "+86 139-0"
                                              << "86-1390 000" << true;
    QTest::newRow("at the very end") << "0001"
                                     << "+86 138 0000 0001" << true;
    QTest::newRow("after a false start") << "1139"
                                         << "+86 11 1390" << true;
    QTest::newRow("longer than the number") << "861390000"
                                            << "86 139" << false;
    QTest::newRow("in order only") << "931"
                                   << "+86 139" << false;
    QTest::newRow("line breaks around it") << "852"
                                           << "\r\n852 5123\r\n"
                                           << true;
    QTest::newRow("other characters count") << "86139"
                                            << "86.139" << false;
}

void TestNumberFilter::filterMatches()
{
    QFETCH(QString, typed);
    QFETCH(QString, number);
    QFETCH(bool, matches);
    NumberFilter filter;
    filter.digits = ::numberDigits(typed);
    QCOMPARE(filter.matches(number, QStringLiteral("在线"), QStringLiteral("中国")), matches);
    // The country and status must match as well, exactly.
    filter.country = QStringLiteral("中国");
    QCOMPARE(filter.matches(number, QStringLiteral("在线"), QStringLiteral("中国")), matches);
    QVERIFY(!filter.matches(number, QStringLiteral("在线"), QStringLiteral(" 中国")));
    filter.status = QStringLiteral("新号");
    QVERIFY(!filter.matches(number, QStringLiteral("在线"), QStringLiteral("中国")));
}

void TestNumberFilter::emptyAndEqual_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("withCountry"); // "" chosen as the country
    QTest::addColumn<bool>("withStatus");  // "" chosen as the status
    QTest::addColumn<bool>("empty");

    QTest::newRow("nothing set") << "" << false << false << true;
    QTest::newRow("only separators typed") << " + -" << false << false << true;
    QTest::newRow("digits typed") << "139" << false << false << false;
    // A row's country or status may be empty; choosing it filters.
    QTest::newRow("the empty country chosen") << "" << true << false << false;
    QTest::newRow("the empty status chosen") << "" << false << true << false;
}

void TestNumberFilter::emptyAndEqual()
{
    QFETCH(QString, typed);
    QFETCH(bool, withCountry);
    QFETCH(bool, withStatus);
    QFETCH(bool, empty);
    NumberFilter filter;
    filter.digits = ::numberDigits(typed);
    if (withCountry) {
        filter.country = QString();
    }
    if (withStatus) {
        filter.status = QString();
    }

    QCOMPARE(filter.isEmpty(), empty);
    QCOMPARE(filter == NumberFilter(), empty);
    QCOMPARE(filter != NumberFilter(), !empty);
    // An empty filter lets every row through, one without a number too; each
    // of the others keeps this one out.
    QCOMPARE(filter.matches(QString(), QStringLiteral("在线"), QStringLiteral("中国")), empty);
    NumberFilter same = filter;
    QVERIFY(same == filter);
    same.digits += QLatin1Char('0');
    QVERIFY(same != filter);
}

// With nothing else chosen, a list's choices count every row of its text.
void TestNumberFilter::choicesCountTexts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("counted"); // "text=count", in order

    QTest::newRow("none") << QStringList() << QStringList();
    QTest::newRow("most first") << QStringList{"中国香港", "中国", "中国", "中国台湾", "中国"}
                                << QStringList{"中国=3", "中国香港=1", "中国台湾=1"};
    QTest::newRow("ties keep the order of first sight")
        << QStringList{"b", "a", "c", "a", "b", "c"} << QStringList{"b=2", "a=2", "c=2"};
    QTest::newRow("exact texts: spaces and empty count apart")
        << QStringList{"中国", " 中国", "", "中国", ""} << QStringList{"中国=2", "=2", " 中国=1"};
}

void TestNumberFilter::choicesCountTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, counted);
    QVector<FilterRow> byCountry;
    QVector<FilterRow> byStatus;
    for (const QString &text : texts) {
        byCountry.append({QStringLiteral("8613900001111"), QStringLiteral("在线"), text});
        byStatus.append({QStringLiteral("8613900001111"), text, QStringLiteral("中国")});
    }
    const auto written = [](const QVector<TextCount> &counts) {
        QStringList got;
        for (const TextCount &count : counts) {
            got.append(count.text + QLatin1Char('=') + QString::number(count.count));
        }
        return got;
    };
    QCOMPARE(written(countryChoices(byCountry, NumberFilter())), counted);
    QCOMPARE(written(statusChoices(byStatus, NumberFilter())), counted);
}

TAVRIMO_TEST_MAIN(TestNumberFilter)
#include "test_numberfilter.moc"
