/*
 * Drives a popup menu from a timer, because the call that opens the menu may not return until it
 * closes. The timer's handler finds the popup, records it and sends the key that ends it.
 */
#include "menupicker.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

void MenuPicker::use(const std::function<void()> &open, const QString &entry)
{
    entries.clear();
    enabled.clear();
    keys.clear();
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            return;
        }
        // Stopped first, so that events handled during the key clicks below cannot start a second
        // pass.
        picker.stop();
        menuPos = menu->pos();
        for (QAction *action : menu->actions()) {
            entries.append(action->text());
            enabled.append(action->isEnabled());
            keys.append(action->isShortcutVisibleInContextMenu()
                            ? action->shortcut().toString(QKeySequence::PortableText)
                            : QString());
            if (action->text() == entry) {
                menu->setActiveAction(action);
            }
        }
        QTest::keyClick(menu, entry.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        // Return on a disabled entry leaves the menu up, and open() would go on waiting.
        if (menu->isVisible()) {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    picker.start(10);
    open();
}
