/*
 * Holds the outcome of one fetch, where a stored error decides both ok() and whether text()
 * throws.
 */
#include "fetchedpage.h"

FetchedPage::FetchedPage(int index, const QString &address)
    : m_index(index)
    , m_address(address)
{
}

FetchedPage FetchedPage::succeeded(int index, const QString &address, const QString &text,
                                   int status)
{
    FetchedPage page(index, address);
    page.m_text = text;
    page.m_status = status;
    return page;
}

FetchedPage FetchedPage::failed(int index, const QString &address, const SiteError &error)
{
    FetchedPage page(index, address);
    page.m_failure = error;
    return page;
}

QString FetchedPage::text() const
{
    // Throws a copy and keeps the stored error, so each further call throws again.
    if (m_failure) {
        throw *m_failure;
    }
    return m_text;
}
