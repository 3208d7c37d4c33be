#ifndef TAVRIMO_SITECLIENT_H
#define TAVRIMO_SITECLIENT_H

#include "sitesettings.h"

#include <QString>

class CurlLibrary;
typedef void CURL;
struct curl_slist;

// Fetches pages of the listing site over HTTPS. Each thread owns its own
// client, so the connection to the site is reused between that thread's
// fetches; nothing else (no cookies) carries over from one fetch to the next.
// The transfer handle is made on the first fetch, when libcurl is opened.
class SiteClient
{
public:
    explicit SiteClient(const SiteSettings &settings);
    ~SiteClient();
    SiteClient(const SiteClient &) = delete;
    SiteClient &operator=(const SiteClient &) = delete;

    // One blocking GET. Returns the body, whatever the status, decoded with the
    // charset of the Content-Type header (UTF-8 when none is named). Throws
    // SiteError when the page cannot be had: no connection, a certificate we do
    // not trust, a time limit, an oversized body, or an interrupted thread.
    QString fetchPage(const QString &address);
    // The HTTP status of the last fetch's final response; 0 when it failed.
    int lastStatus() const { return m_lastStatus; }

    const SiteSettings &settings() const { return m_settings; }

private:
    // Sets up the transfer handle if there is none yet; false when it cannot.
    bool prepare();

    const SiteSettings m_settings;
    const CurlLibrary *m_curlLibrary = nullptr;
    CURL *m_curl = nullptr;
    curl_slist *m_headerList = nullptr;
    int m_lastStatus = 0;
};

// Decodes a body by the charset that a Content-Type value names. Unknown or
// missing charsets read as UTF-8; bytes that do not decode become U+FFFD.
QString decodeBody(const QByteArray &body, const QByteArray &contentType);

#endif // TAVRIMO_SITECLIENT_H
