#!/usr/bin/env python3
"""A local HTTPS server for the update-check tests, with a throwaway certificate authority of its own.

On start it makes, in --dir, a CA ("ca.pem") and a certificate for 127.0.0.1 and localhost signed by it, plus a
second, self-signed certificate that nobody trusts. It then listens on loopback and prints one JSON line on
standard output:

    {"https": port, "untrusted": port, "http": port, "silent": port, "ca": "/path/ca.pem"}

- "https": the trusted server with the paths below;
- "untrusted": the same paths behind the untrusted certificate;
- "http": the same paths in plain HTTP (the target of an https-to-http redirection);
- "silent": accepts connections and never says a word, not even the TLS handshake.

Paths (any other gives 404 "Not Found"):
    /quivvoUpdate.txt        the file given by --document (re-read per request; 404 while it is missing), or a
                             stall with --stall-document
    /ok                      200, "1.7.0.0\\nhttps://example.invalid/quivvoPad.zip\\nFaster.\\nSmaller.\\n"
    /status/<code>[/<reason>] that status with that reason phrase (URL-decoded; "-" for an empty one)
    /redirect/<n>[/<target>] n redirections in a row, then /<target> (default ok)
    /to-http                 a redirection to the same server's /ok in plain HTTP
    /stall                   reads the request and never answers
    /charset/<name>          200 with "Content-Type: text/plain; charset=<name>" and "1.7.0.0\\ncaf\\xe9\\n" in
                             that encoding where Python knows it, else in Latin-1
    /bom                     200, UTF-8 with a byte-order mark and no charset
    /big/announced, /big/chunked   200 with a 2 MiB body, with a Content-Length or chunked
    /sized/<bytes>           200 with a body of that many bytes ("1.7.0.0\\n" then letters)
    /location/<value>        302 with "Location: <value>" (URL-decoded) as it stands
    /truncated               200 announcing more body than it sends, then hangs up
    /slow/<pieces>/<ms>      200 with the /ok document in that many pieces, <ms> milliseconds apart

Every request is appended as one line "<METHOD> <path>" to --log, when given. Runs until killed or, with
--exit-with-stdin, until its standard input closes.
"""
import argparse
import json
import os
import pathlib
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

DOCUMENT = b"1.7.0.0\nhttps://example.invalid/quivvoPad.zip\nFaster.\nSmaller.\n"
TWO_MIB = 2 * 1024 * 1024


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder: pathlib.Path):
    """A CA and a server certificate it signs, and a self-signed server certificate nobody trusts."""
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "san.ext").write_text("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                    "basicConstraints=critical,CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                                    "extendedKeyUsage=serverAuth\n")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=quivvoPad test CA",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign",
            "-keyout", "ca.key", "-out", "ca.pem", cwd=folder)
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", "server.key",
            "-out", "server.csr", cwd=folder)
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days", "2",
            "-extfile", "san.ext", "-out", "server.pem", cwd=folder)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
            "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", "untrusted.key",
            "-out", "untrusted.pem", cwd=folder)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "quivvoTest"
    options = None  # set in main()
    ports = {}

    def log_message(self, fmt, *args):
        pass

    def raw(self, status_line: str, headers, body: bytes = b""):
        lines = [status_line] + [f"{name}: {value}" for name, value in headers]
        self.wfile.write(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1") + body)
        self.wfile.flush()

    def reply(self, code: int, reason: str, body: bytes = b"", content_type="text/plain", extra=()):
        length = 0 if code in (204, 304) else len(body)
        headers = [("Content-Type", content_type), ("Content-Length", str(length)), *extra]
        # An empty reason phrase still leaves the blank after the code, as the status line's grammar has it.
        self.raw(f"HTTP/1.1 {code} {reason}", headers, b"" if code in (204, 304) else body)

    def redirect(self, location: str):
        self.reply(302, "Found", b"", extra=[("Location", location)])

    def stall(self):
        # Holds the connection open without a word until the client gives up or the server ends.
        try:
            while self.connection.recv(1024):
                pass
        except OSError:
            pass
        self.close_connection = True

    def do_GET(self):
        if self.options.log:
            with open(self.options.log, "a", encoding="utf-8") as log:
                log.write(f"GET {self.path}\n")
        parts = [urllib.parse.unquote(p) for p in self.path.split("?", 1)[0].split("/")[1:]]
        head = parts[0] if parts else ""
        if head == "quivvoUpdate.txt":
            if self.options.stall_document:
                return self.stall()
            if not self.options.document:
                return self.reply(200, "OK", DOCUMENT, "text/plain; charset=utf-8")
            try:
                body = pathlib.Path(self.options.document).read_bytes()
            except FileNotFoundError:
                return self.reply(404, "Not Found", b"no document\n")  # the maker took it down
            return self.reply(200, "OK", body, "text/plain; charset=utf-8")
        if head == "ok":
            return self.reply(200, "OK", DOCUMENT)
        if head == "status" and len(parts) >= 2:
            reason = parts[2] if len(parts) > 2 else "Status"
            return self.reply(int(parts[1]), "" if reason == "-" else reason, b"a body that is not the document\n")
        if head == "redirect" and len(parts) >= 2:
            remaining = int(parts[1])
            target = "/".join(parts[2:]) or "ok"
            return self.redirect(f"/redirect/{remaining - 1}/{target}" if remaining > 1 else f"/{target}")
        if head == "to-http":
            return self.redirect(f"http://127.0.0.1:{self.ports['http']}/ok")
        if head == "stall":
            return self.stall()
        if head == "charset" and len(parts) == 2:
            text = "1.7.0.0\ncafé\n"
            try:
                body = text.encode(parts[1])
            except LookupError:
                body = text.encode("latin-1")
            return self.reply(200, "OK", body, f"text/plain; charset={parts[1]}")
        if head == "bom":
            return self.reply(200, "OK", b"\xef\xbb\xbf" + DOCUMENT)
        if head == "big" and len(parts) == 2:
            body = DOCUMENT + b"x" * (TWO_MIB - len(DOCUMENT))
            if parts[1] == "announced":
                return self.reply(200, "OK", body)
            self.raw("HTTP/1.1 200 OK", [("Content-Type", "text/plain"), ("Transfer-Encoding", "chunked")])
            try:
                for start in range(0, len(body), 65536):
                    chunk = body[start:start + 65536]
                    self.wfile.write(f"{len(chunk):x}\r\n".encode() + chunk + b"\r\n")
                self.wfile.write(b"0\r\n\r\n")
            except OSError:
                pass  # the client hung up once it had enough, as it should
            self.close_connection = True
            return
        if head == "sized" and len(parts) == 2:
            size = int(parts[1])
            return self.reply(200, "OK", (b"1.7.0.0\n" + b"y" * size)[:size])
        if head == "location" and len(parts) == 2:
            return self.redirect(parts[1])
        if head == "truncated":
            self.raw("HTTP/1.1 200 OK", [("Content-Type", "text/plain"), ("Content-Length", str(len(DOCUMENT)))],
                     DOCUMENT[:10])
            self.close_connection = True
            return
        if head == "slow" and len(parts) == 3:
            pieces, pause = max(1, int(parts[1])), int(parts[2]) / 1000
            self.raw("HTTP/1.1 200 OK", [("Content-Type", "text/plain"), ("Content-Length", str(len(DOCUMENT)))])
            step = -(-len(DOCUMENT) // pieces)
            try:
                for start in range(0, len(DOCUMENT), step):
                    time.sleep(pause)
                    self.wfile.write(DOCUMENT[start:start + step])
                    self.wfile.flush()
            except OSError:
                pass
            return
        return self.reply(404, "Not Found", b"not here\n")


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that hangs up mid-answer (as the fetcher does past its size limit) is no server fault.
        if not isinstance(sys.exc_info()[1], OSError):
            super().handle_error(request, client_address)


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


def tls_server(context, port=0):
    server = Server(("127.0.0.1", port), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True, help="folder for the certificates")
    parser.add_argument("--document", help="file served as /quivvoUpdate.txt")
    parser.add_argument("--stall-document", action="store_true", help="never answer /quivvoUpdate.txt")
    parser.add_argument("--log", help="file to which every request is appended")
    parser.add_argument("--exit-with-stdin", action="store_true",
                        help="exit when standard input closes, so a test that dies does not leave the server behind")
    parser.add_argument("--https-port", type=int, default=0, help="the trusted server's port (default: any free one)")
    options = parser.parse_args()
    folder = pathlib.Path(options.dir)
    make_certificates(folder)
    Handler.options = options

    trusted = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    trusted.load_cert_chain(folder / "server.pem", folder / "server.key")
    untrusted = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    untrusted.load_cert_chain(folder / "untrusted.pem", folder / "untrusted.key")

    servers = {"https": tls_server(trusted, options.https_port), "untrusted": tls_server(untrusted),
               "http": Server(("127.0.0.1", 0), Handler)}
    silent = socket.socket()
    silent.bind(("127.0.0.1", 0))
    silent.listen(16)
    Handler.ports = {name: server.server_address[1] for name, server in servers.items()}
    for server in servers.values():
        serve(server)
    print(json.dumps({**Handler.ports, "silent": silent.getsockname()[1], "ca": str(folder / "ca.pem")}),
          flush=True)
    if options.exit_with_stdin:
        sys.stdin.buffer.read()  # returns at end of file: the parent is gone or has closed it
        os._exit(0)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
