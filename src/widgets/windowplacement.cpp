/*
 * Works out window positions and hands them to QWidget::move(), which takes the frame's top-left
 * corner; cascadeFrom() gathers the geometry and cascadedPosition() does only the arithmetic.
 */
#include "windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint cascadedPosition(const QRect &last, const QSize &frameSize, const QRect &available, int step)
{
    QPoint position = last.topLeft() + QPoint(step, step);
    // A frame that ends exactly at the area's edge still fits. With an area from 0 to 1920 and
    // step 30, a 400-wide frame following one at x 1500 would reach 1930, so x returns to 0; y is
    // judged separately.
    if (position.x() + frameSize.width() > available.x() + available.width()
        || position.x() < available.x()) {
        position.setX(available.x());
    }
    if (position.y() + frameSize.height() > available.y() + available.height()
        || position.y() < available.y()) {
        position.setY(available.y());
    }
    return position;
}

void cascadeFrom(const QWidget *last, QWidget *window)
{
    const QScreen *screen = last->screen();
    if (!screen) {
        return;
    }
    // The window's own frame is not known before it shows; the last one's
    // decorations stand for it.
    const QSize decorations = last->frameGeometry().size() - last->size();
    window->move(cascadedPosition(last->frameGeometry(), window->size() + decorations,
                                  screen->availableGeometry()));
}

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), window->size());
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void bringToFront(QWidget *window)
{
    // raise() does not restore a minimised window, so this comes first.
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
}
