/*
 * Loads libcurl at run time and fills a table of function pointers that callers use in place of
 * linked functions. The first instance() call runs open() and publishes the table through an
 * atomic pointer only if every step succeeded; otherwise the error text stays for loadError().
 * release() leaves the pointer set, so nothing may use the table after it.
 */
#include "curllibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace {

// The OpenSSL flavour, as the headers we build against (the GnuTLS one is
// libcurl-gnutls.so.4).
const char LibraryName[] = "libcurl.so.4";

// Covers failure too: an open() that returns false still counts as the one run, so later calls get
// null without another try.
std::once_flag opened;
std::atomic<const CurlLibrary *> loaded{nullptr};
QString failure; // written once, inside call_once

// Function is deduced from the member passed in, so the untyped address from dlsym takes exactly
// the type curl.h declares.
template <typename Function>
bool resolve(void *handle, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

} // namespace

const CurlLibrary *CurlLibrary::instance()
{
    std::call_once(opened, [] {
        static CurlLibrary library;
        if (library.open(failure)) {
            loaded.store(&library);
        }
    });
    return loaded.load();
}

QString CurlLibrary::loadError()
{
    // Makes sure the attempt has been made and has finished before the text is read, also when
    // another thread is making it.
    instance();
    return failure;
}

void CurlLibrary::release()
{
    static std::once_flag released;
    std::call_once(released, [] {
        // Reads the pointer instead of calling instance(), which would open libcurl just to clean
        // it up.
        if (const CurlLibrary *library = loaded.load()) {
            library->global_cleanup();
        }
    });
}

bool CurlLibrary::open(QString &error)
{
    // Never closed: nothing is gained at exit, and leak checkers can name
    // libcurl's frames only while it stays mapped.
    void *handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    // Stops at the first name that is not found and leaves the later pointers null; instance()
    // never hands out such a partly filled table.
    const bool complete = resolve(handle, "curl_global_init", global_init)
        && resolve(handle, "curl_global_cleanup", global_cleanup)
        && resolve(handle, "curl_easy_init", easy_init)
        && resolve(handle, "curl_easy_setopt", easy_setopt)
        && resolve(handle, "curl_easy_perform", easy_perform)
        && resolve(handle, "curl_easy_getinfo", easy_getinfo)
        && resolve(handle, "curl_easy_strerror", easy_strerror)
        && resolve(handle, "curl_easy_cleanup", easy_cleanup)
        && resolve(handle, "curl_slist_append", slist_append)
        && resolve(handle, "curl_slist_free_all", slist_free_all)
        && resolve(handle, "curl_multi_init", multi_init)
        && resolve(handle, "curl_multi_setopt", multi_setopt)
        && resolve(handle, "curl_multi_add_handle", multi_add_handle)
        && resolve(handle, "curl_multi_remove_handle", multi_remove_handle)
        && resolve(handle, "curl_multi_perform", multi_perform)
        && resolve(handle, "curl_multi_poll", multi_poll)
        && resolve(handle, "curl_multi_wakeup", multi_wakeup)
        && resolve(handle, "curl_multi_info_read", multi_info_read)
        && resolve(handle, "curl_multi_strerror", multi_strerror)
        && resolve(handle, "curl_multi_cleanup", multi_cleanup);
    if (!complete) {
        error = QStringLiteral("%1 lacks a function we use").arg(QLatin1String(LibraryName));
        return false;
    }
    // Needs the pointers resolved above. Running inside call_once keeps two threads from
    // initialising at the same time, and a failure here is worded by easy_strerror, resolved by
    // then.
    const CURLcode result = global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        error = QStringLiteral("libcurl did not initialise: %1")
                    .arg(QString::fromUtf8(easy_strerror(result)));
        return false;
    }
    return true;
}
