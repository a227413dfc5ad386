#!/usr/bin/env python3
"""A suggestion source for the tests, on 127.0.0.1 at a free port.

It answers by the path of the request, with the terms from the query's q parameter:
  /good     ["TERMS", ["TERMSich", "TERMSichsee"]]  (so "zür" gives zürich and zürichsee)
  /many     ["TERMS", [12 suggestions]]
  /empty    ["TERMS", []]
  /controls ["TERMS", [...]]: "TERMS 1" to "TERMS 9", with entries holding NUL, LF, DEL and
            U+0085 among them
  /slow     nothing for --slow seconds (default 10), then as /good
  /hang     nothing until /release is asked with the same terms (or the server stops), then as
            /good; "RELEASED " and the request line go to the log once it has answered
  /release  lets the /hang requests with its terms answer; answers ["TERMS", []]
  /huge     a valid list of more than 64 KiB
  /garbage  a text that is no JSON
  /error    HTTP 500
  /to       HTTP 302 to the address in the query's u parameter
  /favicon.ico  an engine's icon, by the Host header: with --icons DIR, the file DIR/HOST.png or
            DIR/HOST.ico when there is one, after waiting the seconds written in DIR/HOST.delay
            when there is that; otherwise 127.0.0.1 gets a red 1x1 PNG and any other host
            HTTP 404. "ICON HOST" goes to the log as the request arrives, and with --icons
            "ANSWERED HOST STATUS MS" once the answer is sent (MS: milliseconds since the epoch)
  /site/PATH  with --site DIR, the file DIR/PATH (DIR/index.html for /site/), every
            "@ORIGIN@" in it replaced by "http://" and the Host header, typed by its ending
            (.html, .xml as an OpenSearch description, .png); HTTP 404 for one not there
Every request line is appended to --log (emptied at the start) as it arrives. The server stops by itself after
--lifetime seconds (default 120), on SIGTERM, and when the command of --run ends. It listens on
127.0.0.1, or on each address of --bind (repeated: 127.0.0.2, 127.0.0.3, ... are loopback too,
and each is a host of its own to a client), all at the same port; with --tls CERT KEY it speaks
HTTPS with that certificate and key (PEM files).

  suggest_server.py --port-file PATH [--log PATH]    serve; the port is written to PATH
  suggest_server.py [--log PATH] --run -- CMD ARGS   serve while CMD runs, with
        QUERLO_SUGGEST_PORT and QUERLO_SUGGEST_LOG in its environment; exits with its status
"""

import argparse
import http.server
import json
import os
import signal
import ssl
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import struct
import zlib


def png_1x1(red, green, blue):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    pixels = zlib.compress(bytes([0, red, green, blue]))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) +
            chunk(b"IEND", b""))


def icon_file(icons_dir, host):
    """The bytes and content type of the host's icon in icons_dir, or None."""
    for suffix, kind in ((".png", "image/png"), (".ico", "image/x-icon")):
        path = os.path.join(icons_dir, host + suffix)
        if os.path.isfile(path):
            with open(path, "rb") as source:
                return source.read(), kind
    return None


def icon_delay(icons_dir, host):
    try:
        with open(os.path.join(icons_dir, host + ".delay"), encoding="ascii") as source:
            return float(source.read().strip() or 0)
    except (OSError, ValueError):
        return 0.0


SITE_TYPES = {".html": "text/html; charset=utf-8",
              ".xml": "application/opensearchdescription+xml",
              ".png": "image/png"}


def site_file(site_dir, path, host):
    """The body and content type of a file of the site, or None."""
    name = path[len("/site"):].lstrip("/") or "index.html"
    full = os.path.realpath(os.path.join(site_dir, name))
    if not full.startswith(os.path.realpath(site_dir) + os.sep) or not os.path.isfile(full):
        return None
    with open(full, "rb") as source:
        body = source.read().replace(b"@ORIGIN@", ("http://" + host).encode("ascii", "replace"))
    return body, SITE_TYPES.get(os.path.splitext(name)[1], "application/octet-stream")


def make_handler(log_path, slow_seconds, stopping, icons_dir="", site_dir=""):
    released = set()  # the terms whose /hang requests may answer
    released_lock = threading.Lock()

    def log(line):
        if log_path:
            with open(log_path, "a", encoding="utf-8", errors="replace") as out:
                out.write(line + "\n")

    def hang_until_released(terms):
        while not stopping.is_set():
            with released_lock:
                if terms in released:
                    return
            stopping.wait(0.05)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            log(self.requestline)
            url = urllib.parse.urlsplit(self.path)
            terms = urllib.parse.parse_qs(url.query).get("q", [""])[0]
            route = url.path.rstrip("/")
            if route == "/slow":
                stopping.wait(slow_seconds)
                route = "/good"
            if route == "/hang":
                hang_until_released(terms)
                self.send_json([terms, [terms + "ich", terms + "ichsee"]])
                log("RELEASED " + self.requestline)
            elif route == "/release":
                with released_lock:
                    released.add(terms)
                self.send_json([terms, []])
            elif route == "/good":
                self.send_json([terms, [terms + "ich", terms + "ichsee"]])
            elif route == "/many":
                self.send_json([terms, ["%s %d" % (terms, n) for n in range(1, 13)]])
            elif route == "/controls":
                numbered = ["%s %d" % (terms, n) for n in range(1, 10)]
                odd = [terms + "\0cut", terms + "\nbroken", terms + "\x7f", terms + "\x85"]
                self.send_json([terms, odd[:2] + numbered[:4] + odd[2:] + numbered[4:]])
            elif route == "/empty":
                self.send_json([terms, []])
            elif route == "/huge":
                self.send_json([terms, ["x" * 1000] * 70])
            elif route == "/garbage":
                self.send_body(200, b"<html>this is no suggestion list</html>", "text/html")
            elif route == "/error":
                self.send_body(500, b"internal error", "text/plain")
            elif route == "/to":
                to = urllib.parse.parse_qs(url.query).get("u", [""])[0]
                self.send_redirect(to)
            elif site_dir and (route == "/site" or route.startswith("/site/")):
                found = site_file(site_dir, url.path, self.headers.get("Host", ""))
                if found:
                    self.send_body(200, found[0], found[1])
                else:
                    self.send_body(404, b"no such file", "text/plain")
            elif route == "/favicon.ico":
                host = self.headers.get("Host", "").rsplit(":", 1)[0]
                log("ICON " + host)
                if icons_dir:
                    self.send_icon(host)
                elif host == "127.0.0.1":
                    self.send_body(200, png_1x1(255, 0, 0), "image/png")
                else:
                    self.send_body(404, b"no icon", "text/plain")
            else:
                self.send_body(404, b"no such route", "text/plain")

        def send_icon(self, host):
            stopping.wait(icon_delay(icons_dir, host))
            found = icon_file(icons_dir, host)
            if found:
                self.send_body(200, found[0], found[1])
            else:
                self.send_body(404, b"no icon", "text/plain")
            log("ANSWERED %s %d %d" % (host, 200 if found else 404, int(time.time() * 1000)))

        def send_redirect(self, to):
            self.send_response(302)
            self.send_header("Location", to)
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True

        def send_json(self, document):
            body = json.dumps(document, ensure_ascii=False).encode("utf-8")
            self.send_body(200, body, "application/x-suggestions+json")

        def send_body(self, status, body, content_type):
            try:
                self.send_response(status)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(body)
            except OSError:
                pass  # the client gave up first
            self.close_connection = True

    return Handler


class LoopbackServer(http.server.ThreadingHTTPServer):
    """HTTPServer's bind without its getfqdn: a reverse lookup of a loopback address goes to the
    system's DNS server, off this machine, and takes seconds for each of hundreds of hosts."""

    daemon_threads = True

    def server_bind(self):
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]


def listen(addresses, handler):
    """A server on each address, all at one port: the first one's free port, which another
    program may hold on a later address, so a few ports are tried."""
    for _ in range(20):
        servers = []
        try:
            for address in addresses:
                port = servers[0].server_address[1] if servers else 0
                servers.append(LoopbackServer((address, port), handler))
            return servers
        except OSError:
            for server in servers:
                server.server_close()
    sys.exit("suggest_server: no port free on all of " + " ".join(addresses))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file")
    parser.add_argument("--log", default="")
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("--slow", type=float, default=10)
    parser.add_argument("--icons", default="")
    parser.add_argument("--site", default="")
    parser.add_argument("--bind", action="append", default=[])
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    # Everything after --run (and a "--" right after it) is the command, taken as it is.
    args = sys.argv[1:]
    run = None
    if "--run" in args:
        at = args.index("--run")
        args, run = args[:at], args[at + 1:]
        run = run[1:] if run[:1] == ["--"] else run
    options = parser.parse_args(args)
    if not options.port_file and not run:
        parser.error("give --port-file or --run with a command")

    if options.log:
        open(options.log, "w").close()  # each run records its own requests only
    stopping = threading.Event()
    servers = listen(options.bind or ["127.0.0.1"],
                     make_handler(options.log, options.slow, stopping, options.icons,
                                  options.site))
    if options.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*options.tls)
        for server in servers:
            server.socket = context.wrap_socket(server.socket, server_side=True)
    port = servers[0].server_address[1]
    signal.signal(signal.SIGTERM, lambda *_: stopping.set())
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()

    status = 0
    if run:
        env = dict(os.environ, QUERLO_SUGGEST_PORT=str(port), QUERLO_SUGGEST_LOG=options.log)
        child = subprocess.Popen(run, env=env)
        deadline = time.monotonic() + options.lifetime
        while child.poll() is None and not stopping.is_set() and time.monotonic() < deadline:
            time.sleep(0.05)
        if child.poll() is None:
            child.terminate()
            try:
                child.wait(10)
            except subprocess.TimeoutExpired:
                child.kill()
        status = child.wait()
    else:
        # Written whole under another name first, so a reader never sees half a number.
        directory = os.path.dirname(os.path.abspath(options.port_file))
        with tempfile.NamedTemporaryFile("w", dir=directory, delete=False) as out:
            out.write("%d\n" % port)
        os.replace(out.name, options.port_file)
        stopping.wait(options.lifetime)
    stopping.set()
    # Side by side: each shutdown waits for its server's poll, half a second.
    closers = [threading.Thread(target=server.shutdown) for server in servers]
    for closer in closers:
        closer.start()
    for closer in closers:
        closer.join()
    for server in servers:
        server.server_close()
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
