/*
 * Works out from environment variables which proxy, if one, stands before an address. The
 * exemption list is read first: when noProxyExempts() matches the host, environmentProxy() ends
 * with an empty text and the proxy variables are not looked at. A host that parses as an IP
 * address is compared bit by bit with a network, another host by its name and parent domains.
 * Nothing is kept between calls.
 */
#include "proxyenv.h"

#include <QUrl>

#ifdef Q_OS_WIN
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

#include <cstring>

namespace {

QByteArray firstSet(const EnvironmentLookup &lookup, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QByteArray value = lookup(name);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

// Whether `address` lies in `network` (an address, or ADDRESS/BITS).
template <int Family, int Bytes>
bool inNetwork(const QByteArray &address, const QByteArray &network)
{
    unsigned char host[Bytes];
    unsigned char check[Bytes];
    QByteArray base = network;
    int bits = 0;
    const int slash = network.indexOf('/');
    if (slash >= 0) {
        base = network.left(slash);
        bits = network.mid(slash + 1).toInt(); // as atoi(): junk reads 0
    }
    if (bits < 0 || bits > Bytes * 8) {
        return false;
    }
    if (bits == 0) {
        bits = Bytes * 8; // no prefix length: the address itself
    }
    if (inet_pton(Family, address.constData(), host) != 1
        || inet_pton(Family, base.constData(), check) != 1) {
        return false;
    }
    // With /20 the masks are 0xff, 0xff and 0xf0; then bits is below zero and the fourth byte is
    // not compared.
    for (int i = 0; i < Bytes && bits > 0; ++i, bits -= 8) {
        const unsigned char mask =
            bits >= 8 ? 0xff : static_cast<unsigned char>(0xff << (8 - bits));
        if ((host[i] ^ check[i]) & mask) {
            return false;
        }
    }
    return true;
}

} // namespace

bool noProxyExempts(const QString &host, const QByteArray &noProxy)
{
    if (host.isEmpty() || noProxy.isEmpty()) {
        return false;
    }
    // Only a list that is "*" and nothing else gets here; within a longer list "*" is compared as
    // an ordinary entry.
    if (noProxy == "*") {
        return true;
    }
    QByteArray name = host.toUtf8();
    if (name.startsWith('[') && name.endsWith(']')) {
        name = name.mid(1, name.size() - 2);
    }
    unsigned char scratch[16];
    const bool ipv4 = inet_pton(AF_INET, name.constData(), scratch) == 1;
    const bool ipv6 = !ipv4 && inet_pton(AF_INET6, name.constData(), scratch) == 1;
    if (!ipv4 && !ipv6 && name.endsWith('.')) {
        name.chop(1);
    }
    name = name.toLower();

    QByteArray separated = noProxy;
    separated.replace('\t', ' ').replace(',', ' ');
    const QList<QByteArray> tokens = separated.split(' ');
    for (QByteArray token : tokens) {
        if (token.isEmpty()) {
            continue;
        }
        // An entry of the other address family, or a name, fails inet_pton() and so does not
        // match.
        if (ipv4 || ipv6) {
            if (ipv4 ? inNetwork<AF_INET, 4>(name, token) : inNetwork<AF_INET6, 16>(name, token)) {
                return true;
            }
            continue;
        }
        if (token.endsWith('.')) {
            token.chop(1);
        }
        if (token.startsWith('.')) {
            token.remove(0, 1);
        }
        token = token.toLower();
        if (token.isEmpty()) {
            continue;
        }
        if (name == token) {
            return true;
        }
        if (name.size() > token.size() && name.endsWith(token)
            && name.at(name.size() - token.size() - 1) == '.') {
            return true;
        }
    }
    return false;
}

QString environmentProxy(const QUrl &address, const EnvironmentLookup &lookup)
{
    const QByteArray noProxy = firstSet(lookup, {"no_proxy", "NO_PROXY"});
    if (noProxyExempts(address.host(QUrl::FullyEncoded), noProxy)) {
        return {};
    }
    return QString::fromUtf8(
        firstSet(lookup, {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}));
}

QString environmentProxy(const QUrl &address)
{
    return environmentProxy(address, [](const char *name) { return qgetenv(name); });
}

bool isSocksProxy(const QString &proxy)
{
    return proxy.trimmed().startsWith(QLatin1String("socks"), Qt::CaseInsensitive);
}
