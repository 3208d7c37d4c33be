#include "readertexts.h"

QString emptyReaderText(const QString &number, int status)
{
    if (status == 404 || status == 410) {
        return QStringLiteral("该号码已不在网站上（%1）").arg(status);
    }
    const QString none = QStringLiteral("暂无短信");
    return number.isEmpty() ? none : number + QLatin1Char(' ') + none;
}

QString moreMessagesText(int messages, int rows)
{
    if (messages <= rows) {
        return QString();
    }
    return QStringLiteral("共 %1 条短信，显示前 %2 条").arg(messages).arg(rows);
}
