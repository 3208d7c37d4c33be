/*
 * Polls the top-level widgets every 10 ms, stores a snapshot of each visible message box and then
 * accepts it. The timer also fires inside a modal box's own event loop, so the code that opened
 * the box gets control back. Snapshots add up in the order taken until clear().
 */
#include "modalcloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

ModalCloser::ModalCloser(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalCloser::closeBoxes);
    m_timer.start(10);
}

QStringList ModalCloser::texts() const
{
    QStringList result;
    for (const Box &box : m_boxes) {
        result.append(box.text);
    }
    return result;
}

QStringList ModalCloser::fullTexts() const
{
    QStringList result;
    for (const Box &box : m_boxes) {
        result.append(box.informativeText.isEmpty() ? box.text
                                                    : box.text + '\n' + box.informativeText);
    }
    return result;
}

void ModalCloser::closeBoxes()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *box = qobject_cast<QMessageBox *>(window);
        // A closed box that is not yet deleted is still a top-level widget; without the visibility
        // check it would be noted again.
        if (!box || !box->isVisible()) {
            continue;
        }
        QStringList buttonTexts;
        const QList<QAbstractButton *> buttons = box->buttons();
        for (const QAbstractButton *button : buttons) {
            buttonTexts.append(button->text());
        }
        // Copied before accept(), since the opener may destroy the box afterwards.
        m_boxes.append({box->windowTitle(), box->text(), box->parentWidget(),
                        box->icon() == QMessageBox::Information, int(buttons.size()),
                        int(box->standardButtons()), buttonTexts, box->informativeText(),
                        QApplication::overrideCursor() != nullptr});
        // Ends the box without clicking any of its buttons.
        box->accept();
    }
}
