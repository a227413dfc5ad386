#!/usr/bin/env python3
"""A site with an OpenSearch description for the tests, on 127.0.0.1 at a free port.

Pages, by path (PORT is the server's own):
  /             links /os/films.xml by an absolute path
  /moved        302 to /deep/page.html, which links ../os/films.xml, relative to where it moved
  /nolink       a page without a search link
  /post         links /os/post.xml: a description that only allows POST
  /broken       links /os/broken.xml: malformed XML
  /bomb         links /os/bomb.xml: an entity bomb behind a document type declaration
  /huge         links /os/huge.xml: a description of more than 256 KiB
  /bigpage      a page of more than 1 MiB
  /os/films.xml the description: a GET text/html template, suggestions and an Image
  /icon.png     a 1x1 PNG
Every request line is appended to --log as it arrives. The server stops by itself after
--lifetime seconds (default 120) and on SIGTERM.

  opensearch_site.py --port-file PATH [--log PATH] [--lifetime S]
"""

import argparse
import http.server
import os
import signal
import struct
import sys
import tempfile
import zlib


def png_1x1():
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes([0, 0, 200, 0]))) + chunk(b"IEND", b""))


def page(href):
    link = ('<link rel="search" type="application/opensearchdescription+xml" '
            'title="Films" href="%s">' % href) if href else ""
    return ("<!DOCTYPE html><html><head><title>Films</title>%s</head>"
            "<body>Films</body></html>" % link).encode()


def description(port, urls):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<OpenSearchDescription xmlns="http://a9.com/-/spec/opensearch/1.1/">\n'
            '  <ShortName>Films</ShortName>\n'
            '  <Description>Every film there is</Description>\n'
            '  <Image width="16" height="16" type="image/png">http://127.0.0.1:%d/icon.png</Image>\n'
            '%s\n</OpenSearchDescription>\n' % (port, urls)).encode()


def routes(port):
    base = "http://127.0.0.1:%d" % port
    films = ('<Url type="text/html" template="%s/find?q={searchTerms}&amp;ie={inputEncoding}'
             '&amp;page={startPage?}"/>\n'
             '<Url type="application/x-suggestions+json" template="%s/ac?q={searchTerms}"/>'
             % (base, base))
    bomb = ('<?xml version="1.0"?>\n<!DOCTYPE lolz [\n <!ENTITY lol "lol">\n' +
            "".join(' <!ENTITY lol%d "%s">\n' % (i, ("&lol%d;" % (i - 1) if i > 1 else "&lol;") * 10)
                    for i in range(1, 10)) +
            ']>\n<OpenSearchDescription><ShortName>&lol9;</ShortName></OpenSearchDescription>\n')
    return {
        "/": page("/os/films.xml"),
        "/deep/page.html": page("../os/films.xml"),
        "/nolink": page(None),
        "/post": page("/os/post.xml"),
        "/broken": page("/os/broken.xml"),
        "/bomb": page("/os/bomb.xml"),
        "/huge": page("/os/huge.xml"),
        "/bigpage": b"<html>" + b" " * (1024 * 1024 + 1) + b"</html>",
        "/os/films.xml": description(port, films),
        "/os/post.xml": description(
            port, '<Url type="text/html" method="post" template="%s/find"/>' % base),
        "/os/broken.xml": b"<OpenSearchDescription><ShortName>Films</OpenSearchDescription>",
        "/os/bomb.xml": bomb.encode(),
        "/os/huge.xml": description(port, "<!--" + "x" * (256 * 1024) + "-->"),
        "/icon.png": png_1x1(),
    }


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(self.server.log, "a") as log:
            log.write(self.requestline + "\n")
        path = self.path.split("?")[0]
        if path == "/moved":
            self.send_response(302)
            self.send_header("Location", "/deep/page.html")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = self.server.routes.get(path)
        if body is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        kind = ("image/png" if path.endswith(".png") else
                "application/opensearchdescription+xml" if path.endswith(".xml") else "text/html")
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except ConnectionError:
            pass  # a client that stops at its limit (/bigpage) hangs up


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", default=os.devnull)
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.log = args.log
    server.routes = routes(server.server_address[1])
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    signal.signal(signal.SIGALRM, lambda *_: sys.exit(0))
    signal.setitimer(signal.ITIMER_REAL, args.lifetime)
    # Written under another name and renamed, so a reader never sees half a number.
    folder = os.path.dirname(os.path.abspath(args.port_file))
    with tempfile.NamedTemporaryFile("w", dir=folder, delete=False) as port:
        port.write(str(server.server_address[1]))
    os.replace(port.name, args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
