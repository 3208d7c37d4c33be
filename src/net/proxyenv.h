#ifndef TAVRIMO_PROXYENV_H
#define TAVRIMO_PROXYENV_H

#include <QByteArray>
#include <QString>

#include <functional>

class QUrl;

// Which proxy the standard environment puts an https address behind, by the
// rules libcurl (7.88) applies when a program leaves the proxy to it: no_proxy
// (else NO_PROXY) first, then https_proxy, HTTPS_PROXY, all_proxy, ALL_PROXY,
// the first that is set and not empty. Used only to word a failure: libcurl
// makes the actual choice itself.

// Reads one environment variable; empty when unset.
using EnvironmentLookup = std::function<QByteArray(const char *name)>;

// The proxy as the variable gives it, or an empty text when the address is
// reached directly.
QString environmentProxy(const QUrl &address, const EnvironmentLookup &lookup);
// The same, from the process environment.
QString environmentProxy(const QUrl &address);

// Whether a no_proxy list exempts a host name or address: "*" exempts every
// host; otherwise entries separated by commas or blanks, a name matching
// itself and its subdomains (leading and trailing dots ignored, any letter
// case), an IP address matching itself or, written as ADDRESS/BITS, its
// network. Names are not resolved: "localhost" does not exempt 127.0.0.1.
bool noProxyExempts(const QString &host, const QByteArray &noProxy);

// A SOCKS proxy (socks4://, socks5h://, ...), as opposed to an HTTP one.
bool isSocksProxy(const QString &proxy);

#endif // TAVRIMO_PROXYENV_H
