#include "tablemenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

TableMenuChoice execTableMenu(QWidget *parent, const QPoint &globalPos)
{
    QMenu menu(parent);
    // The keys the table and the window answer to, shown beside their entries;
    // the entries are in this menu only, so the keys stay where they are.
    const struct
    {
        const char *text;
        TableMenuChoice choice;
        QKeySequence key;
    } entries[] = {
        {"获取手机号码", TableMenuChoice::Collect, {}},
        {"复制手机号码", TableMenuChoice::Copy, QKeySequence::Copy},
        {"阅读短信", TableMenuChoice::Read, {}},
        {"清空表格", TableMenuChoice::Clear, {}},
        {"选择删除", TableMenuChoice::Remove, Qt::Key_Delete},
        {"筛选号码", TableMenuChoice::Filter, QKeySequence::Find},
    };
    for (const auto &entry : entries) {
        if (entry.choice == TableMenuChoice::Filter) {
            menu.addSeparator();
        }
        QAction *action = menu.addAction(QString::fromUtf8(entry.text));
        action->setData(int(entry.choice));
        action->setShortcut(entry.key);
        action->setShortcutVisibleInContextMenu(true);
    }
    const QAction *choice = menu.exec(globalPos);
    return choice ? TableMenuChoice(choice->data().toInt()) : TableMenuChoice::None;
}
