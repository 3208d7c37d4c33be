#ifndef TAVRIMO_SITEERROR_H
#define TAVRIMO_SITEERROR_H

#include "pagefailure.h"

#include <QString>

#include <stdexcept>

// Text that holds no document, or that the parser could not finish: thrown by
// the parser (html/) from deep inside libxml2's walk and its XPath loops, and
// caught once, where a page is read (attemptRead, readPage). A fetch never
// throws: it ends in a FetchResult.
class SiteError : public std::runtime_error
{
public:
    using Kind = PageFailure::Kind;

    explicit SiteError(const QString &reason)
        : SiteError(Kind::Other, reason)
    {
    }
    SiteError(Kind kind, const QString &reason)
        : std::runtime_error(reason.toStdString())
        , m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }
    // The technical text.
    QString reason() const { return QString::fromUtf8(what()); }
    PageFailure failure() const { return {m_kind, reason()}; }

private:
    Kind m_kind;
};

#endif // TAVRIMO_SITEERROR_H
