#include "loopbacklistener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int listenOnLoopback(int backlog, int &port)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    if (server < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(server, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(server, backlog) != 0
        || ::getsockname(server, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(server);
        return -1;
    }
    port = ntohs(address.sin_port);
    return server;
}
