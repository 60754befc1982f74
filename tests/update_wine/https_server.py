#!/usr/bin/env python3
"""A local HTTPS server for the update tests: serves one folder on 127.0.0.1 only, on a
free port that it writes to PORT_FILE, and ends by itself after --seconds. With --log, the
path of every request is appended to that file, one a line, so a test sees what was asked.

Besides the files:
  /redirect-to-http     answers 302 to the same server over plain http;
  /redirect-to-latest   answers 302 to /latest.json (a relative location);
  /stall/...            reads the request and never answers;
  /trickle-headers/...  sends a status line, then header bytes one every --gap seconds;
  /trickle-body/NAME    sends the headers of a 100 kB answer, then one byte every --gap
                        seconds. NAME only gives the address its file name;
  /stall-body/NAME      sends the headers of a 100 kB answer and its first 10 kB, then
                        nothing more;
  /paced/RATE/NAME      sends the folder's file NAME at RATE bytes per second, a slice
                        every 20 ms, as a slow but steady server does.
The slow ones go on until the client leaves or the server ends."""
import argparse
import functools
import os
import http.server
import ssl
import threading
import time

ending = threading.Event()


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass

    def do_GET(self):
        if self.server.log:
            with open(self.server.log, "a") as log:
                log.write(self.path + "\n")
        port = self.server.server_address[1]
        if self.path == "/redirect-to-http":
            return self.redirect(f"http://localhost:{port}/latest.json")
        if self.path == "/redirect-to-latest":
            return self.redirect("/latest.json")
        if self.path.startswith("/stall/"):
            ending.wait()
            return
        if self.path.startswith("/trickle-headers/"):
            self.wfile.write(b"HTTP/1.1 200 OK\r\n")
            return self.trickle(b"X-Slow: " + b"x" * 100000)
        if self.path.startswith("/trickle-body/"):
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")
            return self.trickle(b"x" * 100000)
        if self.path.startswith("/stall-body/"):
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + b"x" * 10000)
            ending.wait()
            return
        if self.path.startswith("/paced/"):
            _, _, rate, name = self.path.split("/", 3)
            return self.paced(os.path.join(self.directory, name), int(rate))
        return super().do_GET()

    def paced(self, path, rate):
        with open(path, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        # By every moment, what the rate allows since the start: a late slice is made up by
        # the next one, so the average holds however the server's own threads are run.
        start = time.monotonic()
        sent = 0
        while sent < len(data):
            if ending.wait(0.02):
                return
            due = min(len(data), int((time.monotonic() - start) * rate))
            if due > sent:
                try:
                    self.wfile.write(data[sent:due])
                    self.wfile.flush()
                except OSError:
                    return
                sent = due

    def trickle(self, data):
        for byte in data:
            if ending.wait(self.server.gap):
                return
            try:
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
            except OSError:
                return

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()


class QuietServer(http.server.ThreadingHTTPServer):
    # The untrusted-certificate test aborts handshakes on purpose, and the slow answers end
    # when the client gives up; no traceback for either.
    def handle_error(self, request, client_address):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--seconds", type=float, default=300)
    parser.add_argument("--log")
    parser.add_argument("--gap", type=float, default=1.0)
    args = parser.parse_args()

    handler = functools.partial(Handler, directory=args.folder)
    server = QuietServer(("127.0.0.1", 0), handler)
    server.log = args.log
    server.gap = args.gap
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)

    def end():
        ending.set()
        server.shutdown()

    timer = threading.Timer(args.seconds, end)
    timer.daemon = True
    timer.start()
    with open(args.port_file + ".partial", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(args.port_file + ".partial", args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
