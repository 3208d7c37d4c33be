#include "pagesummary.h"

QString pageSummary(const QList<MessageEntry> &entries)
{
    if (entries.isEmpty()) {
        return QStringLiteral("暂无短信");
    }
    // In one pass: the site's time may hold "%1" itself.
    return QStringLiteral("最新短信 %1 · 共 %2 条")
        .arg(entries.first().time.simplified(), QString::number(entries.size()));
}
