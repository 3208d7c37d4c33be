/*
 * Fills a five-column table through direct Qt calls, with no program code in between. The
 * constructor builds the hidden window, show() brings it up and settles its events, and addRow()
 * then appends to the same table.
 */
#include "baretable.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

BareTable::BareTable()
{
    m_window.resize(1160, 700);
    auto *grid = new QGridLayout(&m_window);
    // A child of the member window, which deletes it, so the raw pointer holds for this object's
    // life.
    m_table = new QTableWidget(&m_window);
    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("手机号码"),
                                        QStringLiteral("号码状态"), QStringLiteral("国家"),
                                        QStringLiteral("阅读短信")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(m_table, 0, 1, 1, 6);
}

bool BareTable::show()
{
    m_window.show();
    if (!QTest::qWaitForWindowExposed(&m_window)) {
        return false;
    }
    // Works off the events left from showing, so that a clock started afterwards does not count
    // them.
    QCoreApplication::processEvents();
    return true;
}

void BareTable::addRow(const NumberRecord &record, bool withButton)
{
    // The count before the insertion is the new row's index; the ID shown is one more, so row 0
    // reads "1".
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    const QString texts[] = {QString::number(row + 1), record.number, record.status,
                             record.country};
    for (int column = 0; column < 4; ++column) {
        auto *item = new QTableWidgetItem(texts[column]);
        item->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the item, as it does of the button below.
        m_table->setItem(row, column, item);
    }
    if (withButton) {
        m_table->setCellWidget(row, 4, new QPushButton(QStringLiteral("阅读短信"), m_table));
    }
}
