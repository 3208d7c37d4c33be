#ifndef TAVRIMO_FETCHEDPAGE_H
#define TAVRIMO_FETCHEDPAGE_H

#include "siteerror.h"

#include <QString>

#include <optional>

// One page of a series fetched side by side (ParallelFetch): its text, or
// what its fetch threw.
class FetchedPage
{
public:
    static FetchedPage succeeded(int index, const QString &address, const QString &text,
                                 int status);
    static FetchedPage failed(int index, const QString &address, const SiteError &error);

    // Its place in the series, counting from 0.
    int index() const { return m_index; }
    const QString &address() const { return m_address; }
    // The HTTP status its text came with; 0 when the fetch failed.
    int status() const { return m_status; }
    bool ok() const { return !m_failure; }
    // The decoded body, as SiteClient::fetchPage gives it; throws the
    // SiteError the fetch ended with, as fetchPage throws it.
    QString text() const;

private:
    FetchedPage(int index, const QString &address);

    int m_index;
    QString m_address;
    QString m_text;
    int m_status = 0;
    std::optional<SiteError> m_failure;
};

#endif // TAVRIMO_FETCHEDPAGE_H
