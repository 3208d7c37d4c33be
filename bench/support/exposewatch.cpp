/*
 * Filters the application's events for exposes, finds the top-level widget behind the exposed
 * window and reports it once. The filter returns false throughout, so it only observes.
 */
#include "exposewatch.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

ExposeWatch::ExposeWatch(Match match, Shown shown, QObject *parent)
    : QObject(parent)
    , m_match(std::move(match))
    , m_shown(std::move(shown))
{
    qApp->installEventFilter(this);
}

ExposeWatch::~ExposeWatch()
{
    qApp->removeEventFilter(this);
}

bool ExposeWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Expose) {
        return false;
    }
    const auto *window = qobject_cast<QWindow *>(watched);
    // An expose event is also sent when a window gets hidden; those are passed over.
    if (!window || !window->isExposed()) {
        return false;
    }
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (widget->windowHandle() == window && !m_seen.contains(widget) && m_match(widget)) {
            // Marked before the callback, so an expose delivered from inside it is not reported
            // again.
            m_seen.insert(widget);
            // The next dialog may be built at the same address.
            connect(widget, &QObject::destroyed, this, [this, widget] { m_seen.remove(widget); });
            m_shown(widget);
        }
    }
    return false;
}
