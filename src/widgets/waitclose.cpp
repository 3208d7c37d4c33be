#include "waitclose.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

bool closedDuringWait(QWidget *window)
{
    const bool wasOpen = window->isVisible();
    // Clicks and keys wait for the loop that comes next, as they would have.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return wasOpen && !window->isVisible();
}
