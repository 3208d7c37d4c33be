/*
 * Keeps a label's place in a box layout in step with its text, asking the layout itself whether
 * the label is in it.
 */
#include "noteline.h"

#include <QBoxLayout>

NoteLine::NoteLine(QBoxLayout *layout, QWidget *after, QWidget *parent)
    : QLabel(parent)
    , m_layout(layout)
    , m_after(after)
{
    setTextFormat(Qt::PlainText);
    setVisible(false);
}

void NoteLine::say(const QString &text)
{
    setText(text);
    const bool placed = m_layout->indexOf(this) >= 0;
    if (text.isEmpty()) {
        if (placed) {
            m_layout->removeWidget(this);
        }
        setVisible(false);
        return;
    }
    if (!placed) {
        // The place is worked out at each insertion, since other items may have moved: with
        // `after` at index 2 the line goes in at 3.
        const int at = m_after ? m_layout->indexOf(m_after) + 1 : m_layout->count();
        m_layout->insertWidget(at, this);
    }
    setVisible(true);
}
