#include "messagereader.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

MessageReader::MessageReader(QWidget *parent)
    : QDialog(parent)
    , tableget(new QTableWidget(RowCount, 3, this))
    , vbox2(new QVBoxLayout(this))
{
    resize(800, 530);
    setWindowTitle(QStringLiteral("阅读短信"));
    tableget->setHorizontalHeaderLabels(
        {QStringLiteral("手机号码"), QStringLiteral("短信内容"), QStringLiteral("接收时间")});
    tableget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    vbox2->addWidget(tableget);
}

void MessageReader::showEntries(const QString &number, const QList<MessageEntry> &entries)
{
    const int shown = qMin(entries.size(), RowCount);
    for (int row = 0; row < shown; ++row) {
        const MessageEntry &entry = entries.at(row);
        tableget->setItem(row, 0, new QTableWidgetItem(number));
        tableget->setItem(row, 1, new QTableWidgetItem(entry.content));
        tableget->setItem(row, 2, new QTableWidgetItem(entry.time));
    }
}
