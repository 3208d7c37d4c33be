#include "runtally.h"

#include "reasons/failurereason.h"

namespace {

QString statusList(const QList<int> &statuses)
{
    QStringList texts;
    for (const int status : statuses) {
        texts.append(QString::number(status));
    }
    return QStringLiteral("网站返回 HTTP ") + texts.join(QStringLiteral("、"));
}

} // namespace

QString noNumbersReason(const QList<int> &errorStatuses)
{
    if (errorStatuses.isEmpty()) {
        return QStringLiteral("页面里没有找到号码（网站可能已改版）");
    }
    return statusList(errorStatuses);
}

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

void RunTally::pageRead(int records, int status)
{
    ++m_done;
    // A page with an error status that still holds numbers gave numbers.
    if (records > 0) {
        return;
    }
    ++m_withoutNumbers;
    if (isErrorStatus(status) && !m_errorStatuses.contains(status)) {
        m_errorStatuses.append(status);
    }
}

QString RunTally::noNumbersReason() const
{
    return ::noNumbersReason(m_errorStatuses);
}

QString RunTally::closingText() const
{
    if (m_failed == 0 && m_withoutNumbers == 0) {
        return QStringLiteral("所有数据采集完毕!");
    }
    if (m_failed == m_pages && m_pages == 1) {
        return QStringLiteral("数据采集失败!");
    }
    if (m_failed == m_pages) {
        return QStringLiteral("数据采集失败，%1 页全部获取失败!").arg(m_failed);
    }
    if (m_withoutNumbers == 0) {
        return QStringLiteral("数据采集完毕，其中 %1 页获取失败!").arg(m_failed);
    }
    if (m_done - m_failed - m_withoutNumbers == 0) {
        return QStringLiteral("没有采集到号码：") + noNumbersReason();
    }
    const QString statuses = m_errorStatuses.isEmpty()
        ? QString()
        : QStringLiteral("（%1）").arg(statusList(m_errorStatuses));
    if (m_failed == 0) {
        return QStringLiteral("数据采集完毕，其中 %1 页没有号码%2!")
            .arg(m_withoutNumbers)
            .arg(statuses);
    }
    return QStringLiteral("数据采集完毕，其中 %1 页获取失败，%2 页没有号码%3!")
        .arg(m_failed)
        .arg(m_withoutNumbers)
        .arg(statuses);
}
