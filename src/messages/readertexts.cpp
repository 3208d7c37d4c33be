#include "readertexts.h"

#include "pagegone.h"
#include "reasons/failurereason.h"

QString emptyReaderText(const QString &number, int status, bool hasTable, bool humanCheck)
{
    QString why = QStringLiteral("暂无短信");
    if (pageGone(status)) {
        why = QStringLiteral("已不在网站上（HTTP %1）").arg(status);
        if (number.isEmpty()) {
            return QStringLiteral("该号码") + why;
        }
    } else if (isErrorStatus(status)) {
        why = statusReason(status, humanCheck);
    } else if (!hasTable) {
        why = noMessageTableText();
    }
    return number.isEmpty() ? why : number + QLatin1Char(' ') + why;
}

QString noMessageTableText()
{
    return QStringLiteral("页面里没有短信列表（网站可能已改版）");
}

QString moreMessagesText(int messages, int rows)
{
    if (messages <= rows) {
        return QString();
    }
    return QStringLiteral("共 %1 条短信，显示前 %2 条").arg(messages).arg(rows);
}

QString watchingText(const QTime &lastRead, int messages)
{
    const QString watching = QStringLiteral("自动刷新中");
    if (!lastRead.isValid()) {
        return watching;
    }
    return QStringLiteral("%1 · 上次 %2 · %3 条短信")
        .arg(watching, lastRead.toString(QStringLiteral("HH:mm:ss")))
        .arg(messages);
}

QString watchFailedText(const QString &reason, const QTime &nextPoll)
{
    // Shown to the second, rounded up: by the time the clock says so, the
    // poll has begun.
    const int past = nextPoll.msec();
    // With a poll due at 22:05:09.300, past is 300 and 700 ms are added, giving 22:05:10.
    const QTime shown = past > 0 ? nextPoll.addMSecs(1000 - past) : nextPoll;
    // Both texts go into one arg() call, so a "%2" inside the reason is not taken for a
    // placeholder.
    return QStringLiteral("自动刷新中 · 上次失败：%1 · 下次 %2")
        .arg(reason, shown.toString(QStringLiteral("HH:mm:ss")));
}

QString watchTimeUpText(int limitMs)
{
    // Rounds up to whole minutes: 60000 ms gives 1, 90000 ms gives 2.
    const int minutes = (limitMs + 59999) / 60000;
    return QStringLiteral("自动刷新已停止（%1 分钟）").arg(minutes);
}

QString watchGoneText()
{
    return QStringLiteral("该号码已不在网站上，自动刷新已停止");
}
