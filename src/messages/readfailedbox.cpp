#include "readfailedbox.h"

#include "widgets/infobox.h"

#include <QString>

void showReadFailedBox(QWidget *parent, const QString &failure)
{
    showInfoBox(parent, QStringLiteral("阅读短信失败!"), {failure});
}
