/*
 * Builds the menu afresh for each call, runs it and turns the picked action into a Choice, leaving
 * the work to the caller. Dismissing the menu and picking the watch's entry both give None.
 */
#include "readermenu.h"

#include "verificationcode.h"

#include <QMenu>

ReaderMenu::Choice ReaderMenu::exec(QWidget *parent, const QPoint &globalPos,
                                    const QString &content, QAction *watchAction, bool canRefresh)
{
    QMenu menu(parent);
    QAction *copyText = menu.addAction(QStringLiteral("复制短信内容"));
    copyText->setShortcut(QKeySequence::Copy);
    copyText->setShortcutVisibleInContextMenu(true);
    copyText->setEnabled(!content.isEmpty());
    QAction *copyCode = menu.addAction(QStringLiteral("复制验证码"));
    // The reader's copyCode uses the same search, so the entry is enabled just when a code is
    // found in this content.
    copyCode->setEnabled(!findVerificationCode(content).isEmpty());
    menu.addSeparator();
    menu.addAction(watchAction);
    // The key is the reader's own (its keyPressEvent); the entry only shows it.
    QAction *refresh = menu.addAction(QStringLiteral("刷新"));
    refresh->setShortcut(Qt::Key_F5);
    refresh->setShortcutVisibleInContextMenu(true);
    refresh->setEnabled(canRefresh);

    const QAction *choice = menu.exec(globalPos);
    if (choice == copyText) {
        return Choice::CopyContent;
    }
    if (choice == copyCode) {
        return Choice::CopyCode;
    }
    if (choice == refresh) {
        return Choice::Refresh;
    }
    return Choice::None;
}
