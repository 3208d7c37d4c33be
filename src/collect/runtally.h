#ifndef TAVRIMO_RUNTALLY_H
#define TAVRIMO_RUNTALLY_H

#include <QStringList>

// How far a background run has got, page by page, and what its closing box
// says: whether all, some or none of its pages could be read, and why not.
class RunTally
{
public:
    void start(int pages);
    // A page taken from the queue: `failure` is empty when it was read, else
    // the user-facing reason it could not be.
    void pageDone(const QString &failure);

    int pages() const { return m_pages; }
    int done() const { return m_done; }
    int failed() const { return m_failed; }
    // Distinct reasons, in the order they first came.
    const QStringList &reasons() const { return m_reasons; }
    // The first line of the closing box.
    QString closingText() const;

private:
    int m_pages = 0;
    int m_done = 0;
    int m_failed = 0;
    QStringList m_reasons;
};

#endif // TAVRIMO_RUNTALLY_H
