#!/usr/bin/env python3
"""Loopback HTTPS server for the HTTP client tests (standard library only).

Listens on free loopback ports: "trusted" (a certificate signed by the test CA),
"untrusted" (a self-signed certificate), "wronghost" (signed by the test CA for another
name) and "plain" (no TLS). Prints the ports as one JSON line on standard output, then
serves until it is terminated.

Routes:
  /hello               200, a small form-encoded body
  /echo                200, the request body; the request's method and content type in
                       the headers X-Method and X-Content-Type
  /form                200, the form fields it received plus the query's rand, form-encoded
  /status/<n>          that status, a short body
  /html                200, an HTML page
  /hang                never answers (until the server ends)
  /reset               resets the connection without answering
  /big?n=<bytes>       n bytes with a Content-Length
  /stream?n=<bytes>    n bytes without a length, in chunks, then close
  /redirect?to=<url>[&code=<n>]
                       that redirect status (302 unless told) to that address
"""
import argparse
import json
import socket
import ssl
import struct
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # keep test output quiet
        pass

    def _reply(self, status, body, content_type="text/plain", extra=None):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def _route(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        body = self._body()
        path = url.path
        if path == "/hello":
            return self._reply(200, "errortxt=ok&x=1")
        if path == "/echo":
            return self._reply(200, body, "application/octet-stream",
                               {"X-Method": self.command,
                                "X-Content-Type": self.headers.get("Content-Type", "")})
        if path == "/form":
            fields = urllib.parse.parse_qsl(body.decode("utf-8"), keep_blank_values=True,
                                            strict_parsing=False)
            fields.append(("rand", query.get("rand", "")))
            return self._reply(200, urllib.parse.urlencode(fields), "text/plain")
        if path.startswith("/status/"):
            return self._reply(int(path[len("/status/"):]), "status")
        if path == "/html":
            return self._reply(200, "<html><body>Server error</body></html>\n", "text/html")
        if path == "/hang":
            time.sleep(3600)
            return None
        if path == "/reset":
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
            return None
        if path == "/big":
            return self._reply(200, b"x" * int(query.get("n", "0")))
        if path == "/stream":
            n = int(query.get("n", "0"))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = b"y" * 16384
            while n > 0:
                part = chunk[: min(n, len(chunk))]
                self.wfile.write(part)
                n -= len(part)
            self.close_connection = True
            return None
        if path == "/redirect":
            return self._reply(int(query.get("code", "302")), "moved",
                               extra={"Location": query.get("to", "/")})
        return self._reply(404, "not found")

    def do_GET(self):
        self._route()

    def do_POST(self):
        self._route()

    def finish(self):
        try:
            super().finish()
        except OSError:
            pass


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, context):
        self.context = context
        super().__init__(("127.0.0.1", 0), Handler)

    def get_request(self):
        sock, addr = self.socket.accept()
        if self.context is None:
            return sock, addr
        # The handshake runs in the connection's thread, on first read.
        return self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False), addr

    def handle_error(self, request, client_address):
        pass  # refused handshakes and resets are what some tests are about


def context_for(cert, key):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    return ctx


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--trusted", nargs=2, metavar=("CERT", "KEY"), required=True)
    p.add_argument("--untrusted", nargs=2, metavar=("CERT", "KEY"), required=True)
    p.add_argument("--wronghost", nargs=2, metavar=("CERT", "KEY"), required=True)
    args = p.parse_args()
    servers = {
        "trusted": Server(context_for(*args.trusted)),
        "untrusted": Server(context_for(*args.untrusted)),
        "wronghost": Server(context_for(*args.wronghost)),
        "plain": Server(None),
    }
    for s in servers.values():
        threading.Thread(target=s.serve_forever, daemon=True).start()
    print(json.dumps({k: s.server_address[1] for k, s in servers.items()}), flush=True)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    sys.exit(main())
