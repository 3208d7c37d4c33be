#include "curllibrary.h"

#ifndef Q_OS_WIN
#include <dlfcn.h>
#endif

#include <atomic>
#include <mutex>

namespace {

#ifdef Q_OS_WIN
// The Windows build links its own libcurl in statically: nothing to open.
const char LibraryName[] = "libcurl";
#define TAVRIMO_CURL_FUNCTION(name) (name = &curl_##name, true)
#else
#define TAVRIMO_CURL_FUNCTION(name) resolve(handle, "curl_" #name, name)

// The OpenSSL flavour, as the headers we build against (the GnuTLS one is
// libcurl-gnutls.so.4).
const char LibraryName[] = "libcurl.so.4";

template <typename Function>
bool resolve(void *handle, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}
#endif

// Covers failure too: an open() that returns false still counts as the one run, so later calls get
// null without another try.
std::once_flag opened;
std::atomic<const CurlLibrary *> loaded{nullptr};
QString failure; // written once, inside call_once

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
#ifndef Q_OS_WIN
    // Never closed: nothing is gained at exit, and leak checkers can name
    // libcurl's frames only while it stays mapped.
    void *handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = QString::fromLocal8Bit(dlerror());
        return false;
    }
#endif
    const bool complete = TAVRIMO_CURL_FUNCTION(global_init)
        && TAVRIMO_CURL_FUNCTION(global_cleanup)
        && TAVRIMO_CURL_FUNCTION(easy_init)
        && TAVRIMO_CURL_FUNCTION(easy_setopt)
        && TAVRIMO_CURL_FUNCTION(easy_perform)
        && TAVRIMO_CURL_FUNCTION(easy_getinfo)
        && TAVRIMO_CURL_FUNCTION(easy_strerror)
        && TAVRIMO_CURL_FUNCTION(easy_cleanup)
        && TAVRIMO_CURL_FUNCTION(slist_append)
        && TAVRIMO_CURL_FUNCTION(slist_free_all)
        && TAVRIMO_CURL_FUNCTION(multi_init)
        && TAVRIMO_CURL_FUNCTION(multi_setopt)
        && TAVRIMO_CURL_FUNCTION(multi_add_handle)
        && TAVRIMO_CURL_FUNCTION(multi_remove_handle)
        && TAVRIMO_CURL_FUNCTION(multi_perform)
        && TAVRIMO_CURL_FUNCTION(multi_poll)
        && TAVRIMO_CURL_FUNCTION(multi_wakeup)
        && TAVRIMO_CURL_FUNCTION(multi_info_read)
        && TAVRIMO_CURL_FUNCTION(multi_strerror)
        && TAVRIMO_CURL_FUNCTION(multi_cleanup);
    if (!complete) {
        error = QStringLiteral("%1 lacks a function we use").arg(QLatin1String(LibraryName));
        return false;
    }
    const CURLcode result = global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        error = QStringLiteral("libcurl did not initialise: %1")
                    .arg(QString::fromUtf8(easy_strerror(result)));
        return false;
    }
    return true;
}
