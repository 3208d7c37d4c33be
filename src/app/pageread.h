#ifndef TAVRIMO_PAGEREAD_H
#define TAVRIMO_PAGEREAD_H

#include "net/fetchedpage.h"
#include "net/fetchresult.h"
#include "net/pagefailure.h"
#include "siteclient.h"

#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// What reading one page came to: the parser's result, or why there is none.
template <typename Value>
struct PageRead
{
    Value value;     // empty when the read failed
    QString failure; // the user-facing reason (failureReason()); empty on success
    int status = 0;  // the HTTP status the page came with; 0 when none came
    std::optional<int> retryAfterS; // the wait its Retry-After asked for, in seconds
    // False when the page came without the markup its parser reads at all (a
    // message page without its message table: another layout, a maintenance
    // page); such a page is read, and its empty value says nothing.
    bool recognised = true;
    // The page came with an error status and asks for a check only a person
    // in a browser passes (asksForHumanCheck()).
    bool humanCheck = false;

    bool ok() const { return failure.isEmpty(); }
};

// Traces a failed read as "<what> <address>: <technical text>" and returns the
// reason to show the user.
QString noteReadFailure(const QString &what, const QString &address, const PageFailure &failure);
QString noteReadFailure(const QString &what, const QString &address, const std::exception &error);
// A page that came with an error status and asks for a browser's check.
bool pageAsksForHumanCheck(const FetchResult &fetched);

// Runs `read`, which parses a page and throws when it cannot (the parser's
// SiteError, or the library's own exceptions), and gives its result or,
// whatever it threw, the traced failure's reason. An exception left to escape
// a worker would end the program, and one left to escape a slot would skip
// the box that tells the user.
template <typename Read>
auto attemptRead(const QString &what, const QString &address, Read &&read)
    -> PageRead<std::decay_t<std::invoke_result_t<Read &>>>
{
    PageRead<std::decay_t<std::invoke_result_t<Read &>>> result;
    try {
        result.value = read();
    } catch (const std::exception &error) {
        result.failure = noteReadFailure(what, address, error);
    }
    return result;
}

// What a fetch of `address` came to, read: `parse` run on its text, with the
// status it came with, or the reason the page could not be had or parsed.
// `what` opens the trace line of a failure.
template <typename Parse>
auto readFetched(const FetchResult &fetched, const QString &address, Parse &&parse,
                 const QString &what)
    -> PageRead<std::decay_t<std::invoke_result_t<Parse &, const QString &>>>
{
    PageRead<std::decay_t<std::invoke_result_t<Parse &, const QString &>>> result;
    if (fetched.failure) {
        result.failure = noteReadFailure(what, address, *fetched.failure);
    } else {
        result = attemptRead(what, address, [&] { return parse(fetched.text); });
        result.humanCheck = pageAsksForHumanCheck(fetched);
    }
    result.status = fetched.status;
    result.retryAfterS = fetched.retryAfterS;
    return result;
}

// The way every page is read, from any thread that has a client of its own:
// fetches `address` and reads it as readFetched does.
template <typename Parse>
auto readPage(SiteClient &client, const QString &address, Parse &&parse, const QString &what)
{
    return readFetched(client.fetchPage(address), address, parse, what);
}

// The same for a page fetched side by side with others (ParallelFetch).
template <typename Parse>
auto readPage(const FetchedPage &page, Parse &&parse, const QString &what)
{
    return readFetched(page.result(), page.address(), parse, what);
}

#endif // TAVRIMO_PAGEREAD_H
