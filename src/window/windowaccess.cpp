#include "windowaccess.h"

#include <QComboBox>
#include <QLabel>

void arrangeWindowAccess(const WindowControls &controls)
{
    QWidget::setTabOrder(controls.table, controls.about);
    QWidget::setTabOrder(controls.about, controls.fetch);
    QWidget::setTabOrder(controls.fetch, controls.pages);
    QWidget::setTabOrder(controls.pages, controls.sponsor);

    const QString name = QStringLiteral("采集页数");
    controls.pages->setAccessibleName(name);
    // On Linux a combo box's name is its current item; the desktop's readers
    // name it by the label it has. That label shows "页"; it reads in full.
    controls.pagesLabel->setBuddy(controls.pages);
    controls.pagesLabel->setAccessibleName(name);
}
