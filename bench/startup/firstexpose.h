#ifndef TAVRIMO_FIRSTEXPOSE_H
#define TAVRIMO_FIRSTEXPOSE_H

#include <QObject>

// Ends the process the moment any window is first exposed: start-up is over
// once the user can see the window. Watches the whole application.
class FirstExpose : public QObject
{
    Q_OBJECT

public:
    explicit FirstExpose(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif // TAVRIMO_FIRSTEXPOSE_H
