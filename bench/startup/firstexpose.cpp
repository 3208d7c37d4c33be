#include "firstexpose.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <cstdlib>

FirstExpose::FirstExpose(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstExpose::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose) {
        const auto *window = qobject_cast<QWindow *>(watched);
        if (window && window->isExposed()) {
            // No clean-up: the time to tear down is not part of start-up.
            std::_Exit(0);
        }
    }
    return false;
}
