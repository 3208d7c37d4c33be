#include "runtally.h"

#include "net/failurereason.h"

void RunTally::start(int pages)
{
    *this = RunTally();
    m_pages = pages;
}

void RunTally::pageDone(const QString &failure)
{
    ++m_done;
    if (!failure.isEmpty()) {
        ++m_failed;
        addReason(m_reasons, failure);
    }
}

QString RunTally::closingText() const
{
    if (m_failed == 0) {
        return QStringLiteral("所有数据采集完毕!");
    }
    if (m_failed == m_pages && m_pages == 1) {
        return QStringLiteral("数据采集失败!");
    }
    if (m_failed == m_pages) {
        return QStringLiteral("数据采集失败，%1 页全部获取失败!").arg(m_failed);
    }
    return QStringLiteral("数据采集完毕，其中 %1 页获取失败!").arg(m_failed);
}
