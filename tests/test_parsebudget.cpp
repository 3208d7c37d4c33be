// What the parse budget counts: libxml2's blocks as they are made, grown,
// shrunk and given back on this thread, each block once and no other thread's.
#include "html/parsebudget.h"
#include "testmain.h"

#include <libxml/xmlmemory.h>

#include <cstring>
#include <thread>

namespace {

bool aligned(const void *block)
{
    return quintptr(block) % alignof(double) == 0 && quintptr(block) % alignof(void *) == 0;
}

} // namespace

class TestParseBudget : public QObject
{
    Q_OBJECT

private slots:
    void everyBlockIsCountedBothWays_data();
    void everyBlockIsCountedBothWays();
    void onlyThisThreadsInnermostBudgetCounts();
};

void TestParseBudget::everyBlockIsCountedBothWays_data()
{
    QTest::addColumn<int>("size");    // -1: no block, resized from nothing
    QTest::addColumn<int>("resized");

    QTest::newRow("an empty block") << 0 << 0;
    QTest::newRow("one byte, grown") << 1 << 100;
    QTest::newRow("a node's size, kept") << 120 << 120;
    QTest::newRow("grown past a page") << 100 << 100000;
    QTest::newRow("shrunk") << 100000 << 10;
    QTest::newRow("large, a mapping of its own") << (1 << 20) << (3 << 20);
    QTest::newRow("from no block at all") << -1 << 64;
}

void TestParseBudget::everyBlockIsCountedBothWays()
{
    QFETCH(int, size);
    QFETCH(int, resized);
    const ParseBudget budget(qint64(1) << 40);
    char *block = nullptr;
    if (size >= 0) {
        block = static_cast<char *>(xmlMalloc(size_t(size)));
        QVERIFY(block);
        QVERIFY(aligned(block));
        QVERIFY2(budget.used() >= size, qPrintable(QString::number(budget.used())));
        std::memset(block, 'x', size_t(size));
    }
    QCOMPARE(budget.exceeded(), false);

    auto *moved = static_cast<char *>(xmlRealloc(block, size_t(resized)));
    QVERIFY(moved);
    QVERIFY(aligned(moved));
    QVERIFY2(budget.used() >= resized, qPrintable(QString::number(budget.used())));
    // A block at most its size and a few words of the C library's over it.
    QVERIFY2(budget.used() <= resized + 64, qPrintable(QString::number(budget.used())));
    const int kept = qMin(qMax(size, 0), resized);
    QCOMPARE(QByteArray(moved, kept), QByteArray(kept, 'x'));

    const qint64 before = budget.used();
    char *copy = xmlMemStrdup("layui-card-body layuiadmin-card-list");
    QVERIFY(copy);
    QCOMPARE(QByteArray(copy), QByteArray("layui-card-body layuiadmin-card-list"));
    QVERIFY(budget.used() - before >= qint64(std::strlen(copy) + 1));

    xmlFree(copy);
    QCOMPARE(budget.used(), before);
    xmlFree(moved);
    QCOMPARE(budget.used(), qint64(0));
    xmlFree(nullptr);
    QCOMPARE(budget.used(), qint64(0));
}

void TestParseBudget::onlyThisThreadsInnermostBudgetCounts()
{
    const ParseBudget outer(1000);
    void *early = xmlMalloc(100);
    const qint64 outerBefore = outer.used();
    QVERIFY(outerBefore >= 100);
    {
        const ParseBudget inner(1000);
        void *block = xmlMalloc(2000);
        QVERIFY(inner.exceeded());
        // Another thread's blocks count against none of this thread's budgets.
        std::thread other([] { xmlFree(xmlMalloc(5000)); });
        other.join();
        xmlFree(block);
        QCOMPARE(inner.used(), qint64(0));
        // A block made before the budget is given back against it.
        xmlFree(early);
        QVERIFY(inner.used() <= -100);
    }
    QCOMPARE(outer.used(), outerBefore);
    QCOMPARE(outer.exceeded(), false);
}

TAVRIMO_TEST_MAIN(TestParseBudget)
#include "test_parsebudget.moc"
