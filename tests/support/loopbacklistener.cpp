#include "loopbacklistener.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
using socklen_t = int;
using Socket = SOCKET;
const Socket NoSocket = INVALID_SOCKET;
#else
using Socket = int;
const Socket NoSocket = -1;
#endif

} // namespace

qintptr listenOnLoopback(int backlog, int &port)
{
#ifdef Q_OS_WIN
    // Counted: every call is matched by the C runtime's own clean-up at exit.
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return -1;
    }
#endif
    const Socket server = ::socket(AF_INET, SOCK_STREAM, 0);
    if (server == NoSocket) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(server, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(server, backlog) != 0
        || ::getsockname(server, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        closeLoopbackSocket(qintptr(server));
        return -1;
    }
    port = ntohs(address.sin_port);
    return qintptr(server);
}

void acceptAndCutOff(qintptr server, bool reset)
{
    const Socket connection = ::accept(Socket(server), nullptr, nullptr);
    if (connection == NoSocket) {
        return;
    }
    char hello[4096];
    (void)::recv(connection, hello, sizeof hello, 0);
    if (reset) {
        const linger now{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&now),
                     sizeof now);
    }
    closeLoopbackSocket(qintptr(connection));
}

void closeLoopbackSocket(qintptr socket)
{
#ifdef Q_OS_WIN
    ::closesocket(Socket(socket));
#else
    ::close(Socket(socket));
#endif
}
