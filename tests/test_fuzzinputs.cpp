// The fuzz targets' inputs, run and checked the way the fuzzers run them: the
// seed corpus and every input kept in fuzz/regressions after it made a target fail.
#include "collect/listingparser.h"
#include "messages/messagepage.h"
#include "net/siteerror.h"
#include "pageinput.h"
#include "testmain.h"
#include "xpathlisting.h"

#include <QDir>
#include <QFile>

namespace {

// What extraction makes of an input, as comparable text; for a listing, by
// the program's extraction or by the XPath reference the fuzzer checks it against.
QStringList extract(const QString &target, const PageInput &input, bool reference = false)
{
    QStringList texts;
    try {
        if (target == QLatin1String("listing")) {
            const CountryAttribute attribute =
                input.flag ? CountryAttribute::Title : CountryAttribute::Alt;
            const QList<NumberRecord> records = reference ? listingByXPath(input.text, attribute)
                                                          : parseListingPage(input.text, attribute);
            for (const NumberRecord &record : records) {
                texts.append(record.toString());
            }
        } else {
            for (const MessageEntry &entry : parseMessagePage(input.text)) {
                texts.append(entry.toString());
            }
        }
    } catch (const SiteError &error) {
        texts.append(QStringLiteral("SiteError: ") + error.reason());
    }
    return texts;
}

} // namespace

class TestFuzzInputs : public QObject
{
    Q_OBJECT

private slots:
    void extractionEndsTheSameEachTime_data();
    void extractionEndsTheSameEachTime();
};

void TestFuzzInputs::extractionEndsTheSameEachTime_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("seed");

    const QDir top(QStringLiteral(TAVRIMO_FUZZ_DIR));
    for (const QString &target : {QStringLiteral("listing"), QStringLiteral("message")}) {
        for (const QString &kind : {QStringLiteral("corpus"), QStringLiteral("regressions")}) {
            const QDir dir(top.filePath(kind + QLatin1Char('/') + target));
            const QStringList names = dir.entryList(QDir::Files, QDir::Name);
            for (const QString &name : names) {
                QTest::addRow("%s/%s/%s", qPrintable(kind), qPrintable(target), qPrintable(name))
                    << target << dir.filePath(name) << (kind == QLatin1String("corpus"));
            }
        }
    }
}

void TestFuzzInputs::extractionEndsTheSameEachTime()
{
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFETCH(bool, seed);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const PageInput input =
        decodePageInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()), bytes.size());

    // Any other exception, a crash or a sanitizer report fails the test; the
    // second run shows that no state leaks from one page into the next.
    const QStringList first = extract(target, input);
    QCOMPARE(extract(target, input), first);
    if (target == QLatin1String("listing")) {
        QCOMPARE(first, extract(target, input, true));
    }

    // A seed that holds the markup must reach the records, or it seeds nothing.
    const QString markup = target == QLatin1String("listing")
        ? QStringLiteral("layui-card-body layuiadmin-card-list")
        : QStringLiteral("layui-table");
    if (seed && input.text.contains(markup)) {
        QVERIFY(!first.isEmpty());
        QVERIFY2(!first.first().startsWith(QLatin1String("SiteError")), qPrintable(first.first()));
    }
}

TAVRIMO_TEST_MAIN(TestFuzzInputs)
#include "test_fuzzinputs.moc"
