#include "pagesummary.h"

QString pageSummary(const QList<MessageEntry> &entries)
{
    if (entries.isEmpty()) {
        return QStringLiteral("暂无短信");
    }
    return QStringLiteral("最新短信 %1 · 共 %2 条")
        .arg(entries.first().time.simplified())
        .arg(entries.size());
}
