#ifndef TAVRIMO_SEARCHTALLY_H
#define TAVRIMO_SEARCHTALLY_H

#include <QStringList>

// How far a search of the numbers' texts has got and what its line says:
// numbers read out of those to read, how many hold the word, how many could
// not be read and why. A site that refuses three pages in a row (403, 429)
// ends the search: it would refuse the rest too, and reading on would only
// make it refuse longer.
class SearchTally
{
public:
    static constexpr int RefusalsToStop = 3;

    void start(int numbers);
    // A number taken out of the search before it was said: its row went.
    void forget() { --m_numbers; }
    // A number whose page was read, from the site or from memory.
    void pageRead(bool matched);
    // A number whose page could not be read: `reason` as the run's closing
    // box words it, `status` the HTTP status it came with (0: none).
    void pageFailed(const QString &reason, int status);

    int numbers() const { return m_numbers; }
    int done() const { return m_done; }
    int found() const { return m_found; }
    int failed() const { return m_failed; }
    const QStringList &reasons() const { return m_reasons; }
    // The site refused RefusalsToStop pages in a row.
    bool refused() const { return m_refusalsInRow >= RefusalsToStop; }

    // While it runs: "已读 37 / 200 个号码 · 找到 3 个".
    QString progressText() const;
    // Once it ended, by itself (`stopped` false) or stopped by the user.
    QString endText(bool stopped) const;

private:
    int m_numbers = 0;
    int m_done = 0;
    int m_found = 0;
    int m_failed = 0;
    int m_refusalsInRow = 0;
    QStringList m_reasons;
};

#endif // TAVRIMO_SEARCHTALLY_H
