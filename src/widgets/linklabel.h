#ifndef TAVRIMO_LINKLABEL_H
#define TAVRIMO_LINKLABEL_H

#include <QLabel>

// A rich-text label whose link is a control: it takes the focus by Tab or a
// click and draws a focus frame while it has it; Enter, Return or Space opens
// its link as a click does (linkActivated with the first link's address). A
// screen reader finds a link that can be pressed. Unfocused, it looks as a
// plain label with the same text.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    // Opens the first link, as a click on it does.
    void activate();
    // Where the focus frame goes: around the text, however wide the label is
    // laid out.
    QRect focusFrameRect() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;
};

#endif // TAVRIMO_LINKLABEL_H
