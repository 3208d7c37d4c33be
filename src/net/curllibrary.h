#ifndef TAVRIMO_CURLLIBRARY_H
#define TAVRIMO_CURLLIBRARY_H

#include <QString>

#include <curl/curl.h>

// libcurl, opened on the first fetch instead of linked: together with the
// libraries it pulls in (OpenSSL, GnuTLS, Kerberos, LDAP, SSH, ...) loading and
// initialising it took a third of the program's start-up and a fifth of its
// memory, and the window needs none of it before the first fetch.
class CurlLibrary
{
public:
    // Opens libcurl and runs its global initialisation the first time it is
    // called, from whichever thread; later and concurrent callers wait for
    // that. Null when libcurl cannot be opened (see loadError()).
    static const CurlLibrary *instance();
    static QString loadError();
    // Undoes the global initialisation if libcurl was ever opened. Only once
    // every handle is gone and no thread fetches any more.
    static void release();

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    // Pages side by side (ParallelFetch).
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_setopt) multi_setopt = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;

private:
    CurlLibrary() = default;
    bool open(QString &error);
};

#endif // TAVRIMO_CURLLIBRARY_H
