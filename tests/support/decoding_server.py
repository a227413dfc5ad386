#!/usr/bin/env python3
"""An engine for the tests: a web server on 127.0.0.1 at a free port that writes down what it
decoded of each request, as a web server reads an address.

For each request it appends to --log, in UTF-8, one record:
  path PATH       the path, percent-decoded
  NAME=VALUE      each field of the query, read as form data ("+" a blank), in order
  (an empty line)
and answers 200 with an empty page. It stops by itself after --lifetime seconds (default 120)
and on SIGTERM.

  decoding_server.py serve --port-file PATH --log PATH [--lifetime SECONDS]
  decoding_server.py send ADDRESS
        asks the server for ADDRESS as written (its request line is the address's path and
        query, unchanged; the fragment stays behind, as a browser keeps it) and prints the
        status. Only an address of http://127.0.0.1 is sent.
"""

import argparse
import http.client
import http.server
import os
import signal
import sys
import threading
import urllib.parse


def serve(port_file, log_path, lifetime):
    lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):  # noqa: N802 (the library's name)
            target = urllib.parse.urlsplit(self.path)
            record = "path " + urllib.parse.unquote(target.path) + "\n"
            for name, value in urllib.parse.parse_qsl(target.query, keep_blank_values=True):
                record += name + "=" + value + "\n"
            with lock, open(log_path, "a", encoding="utf-8") as log:
                log.write(record + "\n")
            self.send_response(200)
            self.send_header("Content-Length", "0")
            self.end_headers()

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    open(log_path, "w", encoding="utf-8").close()
    written = port_file + ".part"
    with open(written, "w", encoding="ascii") as out:
        out.write(str(server.server_address[1]))
    os.replace(written, port_file)  # whole, or not yet there
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown).start())
    threading.Timer(lifetime, server.shutdown).start()
    server.serve_forever()
    return 0


def send(address):
    parts = urllib.parse.urlsplit(address)
    if parts.scheme != "http" or parts.hostname != "127.0.0.1" or parts.port is None:
        print("not an address of http://127.0.0.1:PORT: " + address, file=sys.stderr)
        return 2
    target = parts.path + ("?" + parts.query if parts.query else "")
    connection = http.client.HTTPConnection("127.0.0.1", parts.port, timeout=10)
    try:
        connection.request("GET", target)
        print(connection.getresponse().status)
    except (OSError, http.client.HTTPException) as error:
        print("no answer: %s" % error, file=sys.stderr)
        return 1
    finally:
        connection.close()
    return 0


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    serving = commands.add_parser("serve")
    serving.add_argument("--port-file", required=True)
    serving.add_argument("--log", required=True)
    serving.add_argument("--lifetime", type=float, default=120)
    sending = commands.add_parser("send")
    sending.add_argument("address")
    options = parser.parse_args()
    if options.command == "serve":
        return serve(options.port_file, options.log, options.lifetime)
    return send(options.address)


if __name__ == "__main__":
    sys.exit(main())
