#ifndef TAVRIMO_FETCHEDPAGE_H
#define TAVRIMO_FETCHEDPAGE_H

#include "fetchresult.h"

#include <QString>

#include <utility>

// One page of a series fetched side by side (ParallelFetch): where it stands
// in the series, its address, and what its fetch came to.
class FetchedPage
{
public:
    FetchedPage(int index, const QString &address, FetchResult result)
        : m_index(index)
        , m_address(address)
        , m_result(std::move(result))
    {
    }

    // Its place in the series, counting from 0.
    int index() const { return m_index; }
    const QString &address() const { return m_address; }
    // The body and status, as SiteClient::fetchPage gives them, or why none came.
    const FetchResult &result() const { return m_result; }

private:
    int m_index;
    QString m_address;
    FetchResult m_result;
};

#endif // TAVRIMO_FETCHEDPAGE_H
