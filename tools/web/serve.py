#!/usr/bin/python3
"""Serves a folder on 127.0.0.1 as a static web host would: the right types,
gzip for the text and WebAssembly files when the browser takes it, nothing
else. Prints the address on its first line and serves until stopped.

    serve.py FOLDER [--port N]        N = 0 (the default) picks a free port
    serve.py FOLDER --slow FILE=RATE  sends FILE at RATE bytes a second
                                      (how the page behaves on a slow line)
    serve.py FOLDER --under PATH      serves the folder at /PATH/ only, as a
                                      game site's sub-folder (the page must
                                      name its files relative to itself)
    serve.py FOLDER --inject FILE     puts FILE's script at the top of
                                      index.html's head (the tests' hooks in
                                      a browser that cannot add them itself)
"""
import argparse
import gzip
import http.server
import os
import sys
import time
import urllib.parse

# What hosts usually compress; the media packs hold PNG and MP3, already compressed.
COMPRESSED_TYPES = {".html", ".js", ".wasm", ".json", ".css", ".txt", ".webmanifest"}
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".json": "application/json",
         ".html": "text/html; charset=utf-8", ".css": "text/css", ".pack": "application/octet-stream",
         ".png": "image/png", ".ico": "image/x-icon", ".txt": "text/plain; charset=utf-8",
         ".webmanifest": "application/manifest+json"}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    slow = {}
    under = ""
    injected = b""
    gzipped = {}  # path -> compressed body, made once

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.send_file(with_body=True)

    def do_HEAD(self):
        self.send_file(with_body=False)

    def send_file(self, with_body):
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/")
        if self.under:
            if not (name + "/").startswith(self.under + "/"):
                self.send_error(404, "Not Found")
                return
            name = name[len(self.under):].lstrip("/")
        name = name or "index.html"
        path = os.path.realpath(os.path.join(self.root, name))
        if not path.startswith(self.root + os.sep) or not os.path.isfile(path):
            self.send_error(404, "Not Found")
            return
        extension = os.path.splitext(path)[1].lower()
        with open(path, "rb") as file:
            body = file.read()
        if name == "index.html" and self.injected:
            body = body.replace(b"<head>", b"<head>\n" + self.injected, 1)
        encoding = None
        if extension in COMPRESSED_TYPES and "gzip" in self.headers.get("Accept-Encoding", ""):
            if path not in self.gzipped:
                self.gzipped[path] = gzip.compress(body, 9, mtime=0)
            body, encoding = self.gzipped[path], "gzip"
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if with_body:
            try:
                self.send_body(body, self.slow.get(name))
            except (BrokenPipeError, ConnectionResetError):
                pass  # the browser left the page

    def send_body(self, body, rate):
        if not rate:
            self.wfile.write(body)
            return
        step = max(1, rate // 10)
        for at in range(0, len(body), step):
            self.wfile.write(body[at:at + step])
            self.wfile.flush()
            time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--slow", action="append", default=[], metavar="FILE=RATE")
    parser.add_argument("--under", default="", metavar="PATH")
    parser.add_argument("--inject", action="append", default=[], metavar="FILE")
    options = parser.parse_args()
    Handler.root = os.path.realpath(options.folder)
    Handler.slow = {name: int(rate) for name, rate in (item.split("=", 1) for item in options.slow)}
    Handler.under = options.under.strip("/")
    for script in options.inject:
        with open(script, "rb") as file:
            Handler.injected += b"<script>\n" + file.read() + b"\n</script>\n"
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), Handler)
    server.daemon_threads = True
    under = Handler.under + "/" if Handler.under else ""
    print(f"http://127.0.0.1:{server.server_address[1]}/{under}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
