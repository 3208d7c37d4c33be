/*
 * Counts the outcomes of a search and words its progress and closing lines from them. start()
 * comes first; then every number is to be reported once, in order, since refused() depends on
 * failures that follow one another.
 */
#include "searchtally.h"

#include "reasons/failurereason.h"

namespace {

bool isRefusal(int status)
{
    return status == 403 || status == 429;
}

} // namespace

void SearchTally::start(int numbers)
{
    *this = SearchTally();
    // Set after the reset above, which also clears the reasons and the row of refusals.
    m_numbers = numbers;
}

void SearchTally::pageRead(bool matched)
{
    ++m_done;
    m_refusalsInRow = 0;
    if (matched) {
        ++m_found;
    }
}

void SearchTally::pageFailed(const QString &reason, int status)
{
    ++m_done;
    ++m_failed;
    addReason(m_reasons, reason);
    // Another kind of failure breaks the row as well: 403, 429, 500, 403 leaves it at 1.
    m_refusalsInRow = isRefusal(status) ? m_refusalsInRow + 1 : 0;
}

QString SearchTally::progressText() const
{
    return QStringLiteral("已读 %1 / %2 个号码 · 找到 %3 个")
        .arg(m_done)
        .arg(m_numbers)
        .arg(m_found);
}

QString SearchTally::endText(bool stopped) const
{
    // Tested before `stopped`, so a refusal is named as the cause however the run ended.
    if (refused()) {
        return QStringLiteral("网站连续拒绝读取短信，搜索已停止 · ") + progressText();
    }
    if (stopped) {
        return QStringLiteral("搜索已停止 · ") + progressText();
    }
    // Both values go in at once, so a "%1" inside a reason is left as it is.
    const QString failures = QStringLiteral("%1 个号码读取失败：%2")
                                 .arg(QString::number(m_failed), m_reasons.join(QStringLiteral("；")));
    // No page read: nothing can be said of the word.
    if (m_failed > 0 && m_failed == m_done) {
        return failures;
    }
    // A search of no numbers also gets here, as 0 failed of 0 done is not taken for a failure.
    QString text = m_found > 0 ? QStringLiteral("找到 %1 个号码").arg(m_found)
                               : QStringLiteral("没有号码的短信包含这段文字");
    if (m_failed > 0) {
        text += QStringLiteral("，") + failures;
    }
    return text;
}
