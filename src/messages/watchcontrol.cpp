#include "watchcontrol.h"

#include "number/numberpage.h"
#include "readertexts.h"
#include "widgets/noteline.h"

#include <QAction>
#include <QBoxLayout>
#include <QWidget>

WatchControl::WatchControl(QBoxLayout *layout, QWidget *reader)
    : QObject(reader)
    , m_action(new QAction(QStringLiteral("自动刷新"), reader))
    , m_line(new NoteLine(layout, nullptr, reader))
{
    m_line->setObjectName(QStringLiteral("watchLine"));
    m_action->setCheckable(true);
    m_action->setEnabled(false);
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_action->setShortcutContext(Qt::WindowShortcut);
    m_action->setShortcutVisibleInContextMenu(true);
    // A held Ctrl+R would turn watching on and off and on.
    m_action->setAutoRepeat(false);
    // A QAction's shortcut works only once the action belongs to a widget, so the reader gets it
    // even if no menu is open.
    reader->addAction(m_action);
    // Only the user's own choice: the entry is also unchecked when watching
    // stops on its own, which must not take that line away.
    connect(m_action, &QAction::triggered, this, &WatchControl::setWatching);
}

void WatchControl::enable()
{
    m_action->setEnabled(true);
}

void WatchControl::setWatching(bool on)
{
    if (m_action->isEnabled()) {
        emit watchingChosen(on);
    }
    m_action->setChecked(m_watching);
}

void WatchControl::show(const NumberPage &page)
{
    using Change = NumberPage::Change;
    m_watching = page.watching;
    m_action->setChecked(page.watching);
    const QString watching = watchingText(page.lastRead, page.entries.size());
    switch (page.change) {
    case Change::WatchOn:
        m_line->say(watching);
        break;
    case Change::WatchOff:
        m_line->say(QString());
        break;
    case Change::TimeUp:
        m_line->say(watchTimeUpText(page.limitMs));
        break;
    case Change::Gone:
        m_line->say(watchGoneText());
        break;
    case Change::Polled:
        // What is shown stays; the line says why and when the next poll is.
        m_line->say(page.readFailed() ? watchFailedText(page.failure, page.nextPollAt.time())
                                  : watching);
        break;
    case Change::FirstRead:
    case Change::Refreshed:
        if (page.watching && !page.readFailed()) {
            m_line->say(watching);
        }
        break;
    case Change::RefreshBegan:
    case Change::Seen:
        break;
    }
}
