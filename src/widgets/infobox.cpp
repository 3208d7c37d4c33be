/*
 * Runs a modal information box; the in-turn variant defers itself through the open dialog's
 * finished signal, then tries again from the event loop.
 */
#include "infobox.h"

#include "boxicon.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <memory>

void showInfoBox(QWidget *parent, const QString &text, const QStringList &reasons)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok,
                    parent);
    if (!reasons.isEmpty()) {
        box.setInformativeText(reasons.join(QLatin1Char('\n')));
        // Qt creates this label inside setInformativeText(), so the lookup has to come after that
        // call.
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
        }
    }
    sharpenInformationIcon(box);
    box.exec();
}

void showInfoBoxInTurn(QWidget *parent, const QString &text, const QStringList &reasons)
{
    auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!open || !parent) {
        showInfoBox(parent, text, reasons);
        return;
    }
    // Once, when that dialog is done and its own loop has returned.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(open, &QDialog::finished, parent, [=] {
        QObject::disconnect(*once);
        // The retry looks again for a modal dialog, so several waiting boxes open one after
        // another; with `parent` as context, its destruction cancels the retry.
        QTimer::singleShot(0, parent, [=] { showInfoBoxInTurn(parent, text, reasons); });
    });
}
