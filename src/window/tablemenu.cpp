#include "tablemenu.h"

#include <QMenu>

TableMenuChoice execTableMenu(QWidget *parent, const QPoint &globalPos)
{
    QMenu menu(parent);
    const struct
    {
        const char *text;
        TableMenuChoice choice;
    } entries[] = {
        {"获取手机号码", TableMenuChoice::Collect}, {"复制手机号码", TableMenuChoice::Copy},
        {"阅读短信", TableMenuChoice::Read},        {"清空表格", TableMenuChoice::Clear},
        {"选择删除", TableMenuChoice::Remove},
    };
    for (const auto &entry : entries) {
        menu.addAction(QString::fromUtf8(entry.text))->setData(int(entry.choice));
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("筛选号码"))->setData(int(TableMenuChoice::Filter));
    const QAction *choice = menu.exec(globalPos);
    return choice ? TableMenuChoice(choice->data().toInt()) : TableMenuChoice::None;
}
