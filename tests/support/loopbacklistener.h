#ifndef TAVRIMO_LOOPBACKLISTENER_H
#define TAVRIMO_LOOPBACKLISTENER_H

#include <QtGlobal>

// A socket listening on 127.0.0.1 at a port the kernel picked, with room for
// `backlog` connections that nothing accepts (the kernel completes them
// anyway). Returns the socket, for the caller to close, and sets `port`; -1
// when it could not be set up. (A socket is a qintptr: on Windows it is a
// handle, not a file descriptor.)
qintptr listenOnLoopback(int backlog, int &port);

// Takes the next connection on `server` (-1 when that fails), reads what
// its client sends first and hangs up, with a reset when `reset` is set:
// a server that drops the client before a word of TLS.
void acceptAndCutOff(qintptr server, bool reset);

void closeLoopbackSocket(qintptr socket);

#endif // TAVRIMO_LOOPBACKLISTENER_H
