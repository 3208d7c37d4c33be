#ifndef TAVRIMO_MENUPICKER_H
#define TAVRIMO_MENUPICKER_H

#include <QList>
#include <QPoint>
#include <QStringList>

#include <functional>

// Opens a context menu by calling `open`, notes what it offers and picks
// `entry` with the keyboard, as a user would (an empty entry dismisses it;
// a disabled entry cannot be picked, so the menu is then dismissed).
class MenuPicker
{
public:
    void use(const std::function<void()> &open, const QString &entry);

    QStringList entries;
    QList<bool> enabled;
    // The key each entry shows beside its text (portable text), or nothing.
    QStringList keys;
    QPoint menuPos;
};

#endif // TAVRIMO_MENUPICKER_H
