#ifndef TAVRIMO_RUNTALLY_H
#define TAVRIMO_RUNTALLY_H

#include <QList>
#include <QStringList>

// How far a background run has got, page by page, and what its closing box
// says: whether all, some or none of its pages could be read, and why not;
// and how many of those read gave no number, for a blocked site or a changed
// layout is not a run that went well.
class RunTally
{
public:
    void start(int pages);
    // A page taken from the queue: `failure` is empty when it was read, else
    // the user-facing reason it could not be.
    void pageDone(const QString &failure);
    // A page taken from the queue and read, that gave `records` numbers with
    // the HTTP status `status` (0: not known); `humanCheck`: the page asked
    // for a check in a browser.
    void pageRead(int records, int status, bool humanCheck = false);

    int pages() const { return m_pages; }
    int done() const { return m_done; }
    int failed() const { return m_failed; }
    // Pages read that gave no number.
    int withoutNumbers() const { return m_withoutNumbers; }
    // Distinct reasons of failed pages, in the order they first came.
    const QStringList &reasons() const { return m_reasons; }
    // Why the pages read gave no number, as noNumbersReasons() words it.
    QStringList noNumbersReasons() const;
    // The first line of the closing box.
    QString closingText() const;
    // The lines under it, one reason a line: those of failed pages, then why
    // pages gave no number, where the site's status says or none gave any.
    QStringList boxReasons() const;

private:
    int m_pages = 0;
    int m_done = 0;
    int m_failed = 0;
    int m_withoutNumbers = 0;
    QStringList m_statusReasons; // of pages without numbers, outside 2xx, distinct
    QStringList m_reasons;
};

// Why pages that were read gave no number, one reason a line: the reasons of
// the error statuses they came with (statusReason(): "网站拒绝了本程序的访问
// （HTTP 403）"), or, when they came with none, that the site's pages no
// longer hold numbers where the program reads them.
QStringList noNumbersReasons(const QStringList &statusReasons);
// The first line of a box of a run or a quick collection that gave no number.
QString noNumbersText();

#endif // TAVRIMO_RUNTALLY_H
