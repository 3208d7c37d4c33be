#!/usr/bin/env python3
"""A small HTTP CONNECT proxy on 127.0.0.1 for the tests. Standard library only.

Four listeners, each logging the CONNECT targets it is asked for to
DIR/connects.log, one line each: "<listener> <host:port>".

- tunnel: answers 200 and passes bytes both ways, to 127.0.0.1 only (a
  target named localhost is reached at 127.0.0.1; other hosts get 403).
- mitm: answers 200, then ends TLS itself with --mitm-cert/--mitm-key, as a
  proxy that reads the traffic would; nothing goes further.
- refuse: answers 403 and closes.
- silent: answers 200, then says nothing more, as a tunnel whose far end
  takes the connection and never answers the TLS handshake; it holds the
  connection until the client closes it (at most 120 s).

When every listener is up, DIR/ready.json holds
{"tunnel_port", "mitm_port", "refuse_port", "silent_port", "pid"}. Stop it
with SIGTERM.
"""
import argparse, json, os, select, signal, socket, socketserver, ssl, sys, threading

LOOPBACK_NAMES = {"localhost", "127.0.0.1"}


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        self.request.settimeout(30)
        try:
            line = self.rfile.readline(8192).decode("latin-1").strip()
            while True:     # the rest of the request head
                header = self.rfile.readline(8192)
                if header in (b"\r\n", b"\n", b""):
                    break
        except OSError:
            return
        words = line.split()
        if len(words) != 3 or words[0] != "CONNECT":
            return self.answer(400, "Bad Request")
        target = words[1]
        self.server.log(target)
        mode = self.server.mode
        if mode == "refuse":
            return self.answer(403, "Forbidden")
        if mode == "silent":
            self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
            self.wfile.flush()
            return self.swallow()
        host, _, port = target.rpartition(":")
        if mode == "tunnel":
            if host not in LOOPBACK_NAMES or not port.isdigit():
                return self.answer(403, "Forbidden")
            try:
                upstream = socket.create_connection(("127.0.0.1", int(port)), timeout=10)
            except OSError:
                return self.answer(502, "Bad Gateway")
            self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
            self.wfile.flush()
            return self.pump(upstream)
        # mitm: pretend to tunnel, then present our own certificate.
        self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
        self.wfile.flush()
        try:
            tls = self.server.mitm_context.wrap_socket(self.request, server_side=True)
            tls.recv(1)
        except (OSError, ssl.SSLError):
            pass    # the client refuses our certificate, which is the point

    def answer(self, status, reason):
        try:
            self.wfile.write(("HTTP/1.1 %d %s\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                              % (status, reason)).encode())
            self.wfile.flush()
        except OSError:
            pass

    def swallow(self):
        self.request.settimeout(120)
        try:
            while self.request.recv(65536):
                pass
        except OSError:
            pass

    def pump(self, upstream):
        client = self.request
        client.settimeout(None)
        upstream.settimeout(None)
        ends = [client, upstream]
        try:
            while True:
                readable, _, _ = select.select(ends, [], [], 120)
                if not readable:
                    return
                for end in readable:
                    data = end.recv(65536)
                    if not data:
                        return
                    (upstream if end is client else client).sendall(data)
        except OSError:
            return
        finally:
            upstream.close()


class Listener(socketserver.ThreadingTCPServer):
    daemon_threads = True
    block_on_close = False
    allow_reuse_address = True

    def __init__(self, mode, state, lock, mitm_context=None):
        self.mode, self.mitm_context, self.lock = mode, mitm_context, lock
        self.log_path = os.path.join(state, "connects.log")
        super().__init__(("127.0.0.1", 0), Handler)

    def log(self, target):
        with self.lock:
            with open(self.log_path, "a", encoding="utf-8") as f:
                f.write("%s %s\n" % (self.mode, target))

    def handle_error(self, request, client_address):
        exc = sys.exc_info()[1]
        if not isinstance(exc, (ConnectionError, TimeoutError, ssl.SSLError)):
            sys.stderr.write("connect_proxy: %s listener: %r\n" % (self.mode, exc))


def main():
    ap = argparse.ArgumentParser(description="CONNECT proxy for the Tavrimo tests.")
    ap.add_argument("--state-dir", required=True)
    ap.add_argument("--mitm-cert", required=True)
    ap.add_argument("--mitm-key", required=True)
    args = ap.parse_args()
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())

    state = os.path.abspath(args.state_dir)
    os.makedirs(state, exist_ok=True)
    ready = os.path.join(state, "ready.json")
    if os.path.exists(ready):
        os.remove(ready)
    open(os.path.join(state, "connects.log"), "w").close()
    mitm = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    mitm.load_cert_chain(args.mitm_cert, args.mitm_key)
    lock = threading.Lock()
    servers = {mode: Listener(mode, state, lock, mitm if mode == "mitm" else None)
               for mode in ("tunnel", "mitm", "refuse", "silent")}
    for srv in servers.values():
        threading.Thread(target=srv.serve_forever, daemon=True).start()
    info = {mode + "_port": srv.server_address[1] for mode, srv in servers.items()}
    info["pid"] = os.getpid()
    with open(ready + ".tmp", "w") as f:
        json.dump(info, f)
    os.replace(ready + ".tmp", ready)
    while not stop.wait(0.2):
        pass
    for srv in servers.values():
        srv.shutdown()
        srv.server_close()


if __name__ == "__main__":
    main()
