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
        if (!box || !box->isVisible()) {
            continue;
        }
        m_boxes.append({box->windowTitle(), box->text(), box->parentWidget(),
                        box->icon() == QMessageBox::Information, int(box->buttons().size()),
                        box->informativeText(), QApplication::overrideCursor() != nullptr});
        box->accept();
    }
}
