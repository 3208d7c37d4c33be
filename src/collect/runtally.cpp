#include "runtally.h"

#include "reasons/failurereason.h"

QStringList noNumbersReasons(const QStringList &statusReasons)
{
    if (statusReasons.isEmpty()) {
        return {QStringLiteral("页面里没有找到号码（网站可能已改版）")};
    }
    return statusReasons;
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

void RunTally::pageRead(int records, int status, bool humanCheck)
{
    ++m_done;
    // A page with an error status that still holds numbers gave numbers.
    if (records > 0) {
        return;
    }
    ++m_withoutNumbers;
    if (isErrorStatus(status)) {
        addReason(m_statusReasons, statusReason(status, humanCheck));
    }
}

QStringList RunTally::noNumbersReasons() const
{
    return ::noNumbersReasons(m_statusReasons);
}

QStringList RunTally::boxReasons() const
{
    QStringList lines = m_reasons;
    // Pages without numbers say why when the site said so by its status, or
    // when no page gave a number at all.
    if (m_withoutNumbers > 0
        && (!m_statusReasons.isEmpty() || m_done - m_failed - m_withoutNumbers == 0)) {
        for (const QString &reason : noNumbersReasons()) {
            addReason(lines, reason);
        }
    }
    return lines;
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
        return noNumbersText();
    }
    if (m_failed == 0) {
        return QStringLiteral("数据采集完毕，其中 %1 页没有号码!").arg(m_withoutNumbers);
    }
    return QStringLiteral("数据采集完毕，其中 %1 页获取失败，%2 页没有号码!")
        .arg(m_failed)
        .arg(m_withoutNumbers);
}

QString noNumbersText()
{
    return QStringLiteral("没有采集到号码");
}
