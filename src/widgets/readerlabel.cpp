#include "readerlabel.h"

#include <QComboBox>
#include <QLabel>

void setReaderName(QWidget *control, const QString &name)
{
    control->setAccessibleName(name);
    if (!qobject_cast<QComboBox *>(control) || !control->parentWidget()) {
        return;
    }
    // A sibling: readers look for a control's labels among its siblings.
    auto *label = new QLabel(name, control->parentWidget());
    label->setObjectName(control->objectName() + QStringLiteral("ReaderLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(control);
    label->hide();
}
