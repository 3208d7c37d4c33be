#ifndef TAVRIMO_LOOPBACKLISTENER_H
#define TAVRIMO_LOOPBACKLISTENER_H

// A socket listening on 127.0.0.1 at a port the kernel picked, with room for
// `backlog` connections that nothing accepts (the kernel completes them
// anyway). Returns the socket, for the caller to close, and sets `port`; -1
// when it could not be set up.
int listenOnLoopback(int backlog, int &port);

#endif // TAVRIMO_LOOPBACKLISTENER_H
