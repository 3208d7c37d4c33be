/*
 * Builds a modal information box on the stack and blocks in exec() until it is closed.
 */
#include "infobox.h"

#include "boxicon.h"

#include <QLabel>
#include <QMessageBox>

void showInfoBox(QWidget *parent, const QString &text, const QStringList &reasons)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok,
                    parent);
    if (!reasons.isEmpty()) {
        box.setInformativeText(reasons.join(QLatin1Char('\n')));
        // Looked up only after setInformativeText(), which creates this label; before that the
        // search finds nothing.
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
        }
    }
    sharpenInformationIcon(box);
    box.exec();
}
