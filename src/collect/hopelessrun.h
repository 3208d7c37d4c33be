#ifndef TAVRIMO_HOPELESSRUN_H
#define TAVRIMO_HOPELESSRUN_H

#include <QString>

// Whether a run is worth going on with. Once its first pages, as many as are
// fetched side by side, have all failed the same way, and that way says the
// rest would fail too (no connection or handshake within the limit, or every
// page past the parse's bound), the rest is given up with that reason rather
// than spending a connect or parse limit on each.
class HopelessRun
{
public:
    explicit HopelessRun(int round);

    // A page done: `failure` is empty when it was read, else the user-facing
    // reason it could not be (failureReason()).
    void pageDone(const QString &failure);

    bool givenUp() const { return m_sameFailures >= m_round; }
    // The reason the rest is given up with; empty unless givenUp().
    QString reason() const { return givenUp() ? m_failure : QString(); }

private:
    const int m_round;
    int m_sameFailures = 0; // pages so far, all failed with m_failure
    QString m_failure;
    bool m_hope = false; // a page read, or failed otherwise: the run goes on
};

#endif // TAVRIMO_HOPELESSRUN_H
