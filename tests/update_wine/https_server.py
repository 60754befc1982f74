#!/usr/bin/env python3
"""A local HTTPS server for the update tests: serves one folder on 127.0.0.1 only, on a
free port that it writes to PORT_FILE, and ends by itself after --seconds.

Besides the files: /redirect-to-http answers 302 to the same server over plain http;
/redirect-to-latest answers 302 to /latest.json (a relative location)."""
import argparse
import functools
import os
import http.server
import ssl
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass

    def do_GET(self):
        port = self.server.server_address[1]
        if self.path == "/redirect-to-http":
            return self.redirect(f"http://localhost:{port}/latest.json")
        if self.path == "/redirect-to-latest":
            return self.redirect("/latest.json")
        return super().do_GET()

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()


class QuietServer(http.server.ThreadingHTTPServer):
    # The untrusted-certificate test aborts handshakes on purpose; no traceback for that.
    def handle_error(self, request, client_address):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--seconds", type=float, default=300)
    args = parser.parse_args()

    handler = functools.partial(Handler, directory=args.folder)
    server = QuietServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    timer = threading.Timer(args.seconds, server.shutdown)
    timer.daemon = True
    timer.start()
    with open(args.port_file + ".partial", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(args.port_file + ".partial", args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
