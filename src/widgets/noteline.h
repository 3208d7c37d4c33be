#ifndef TAVRIMO_NOTELINE_H
#define TAVRIMO_NOTELINE_H

#include <QLabel>

class QBoxLayout;

// A line of plain text in a box layout, right after another widget (or, with
// none, at the layout's end), that is in the layout only while it has
// something to say: without a text it leaves, and the layout is as it was
// without it.
class NoteLine : public QLabel
{
    Q_OBJECT

public:
    NoteLine(QBoxLayout *layout, QWidget *after, QWidget *parent);

    // Shows the text under `after`; an empty text takes the line away.
    void say(const QString &text);

private:
    QBoxLayout *m_layout;
    QWidget *m_after;
};

#endif // TAVRIMO_NOTELINE_H
