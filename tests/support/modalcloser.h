#ifndef TAVRIMO_MODALCLOSER_H
#define TAVRIMO_MODALCLOSER_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

// Watches for message boxes, notes what they said and closes them, so that a
// test never waits on a modal box.
class ModalCloser : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
        QWidget *parent = nullptr;
        bool information = false;
        int buttons = 0;
        int standardButtons = 0;     // QMessageBox::StandardButtons, by their roles
        QStringList buttonTexts;     // as the toolkit words them
        QString informativeText;     // the lines below the text; empty when none
        bool overrideCursor = false; // an application cursor was set while it showed
    };

    explicit ModalCloser(QObject *parent = nullptr);

    const QList<Box> &boxes() const { return m_boxes; }
    QStringList texts() const;
    // Each box's text, and its informative text below it when it has one.
    QStringList fullTexts() const;
    void clear() { m_boxes.clear(); }

private:
    void closeBoxes();

    QTimer m_timer;
    QList<Box> m_boxes;
};

#endif // TAVRIMO_MODALCLOSER_H
