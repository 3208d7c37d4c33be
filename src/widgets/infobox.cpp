#include "infobox.h"

#include <QLabel>
#include <QMessageBox>

void showInfoBox(QWidget *parent, const QString &text, const QStringList &reasons)
{
    if (reasons.isEmpty()) {
        QMessageBox::information(parent, QStringLiteral("提示"), text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok,
                    parent);
    box.setInformativeText(reasons.join(QLatin1Char('\n')));
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
    }
    box.exec();
}
