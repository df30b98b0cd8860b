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
                                      index.html's head (the tests' hooks)
    serve.py FOLDER --log FILE        writes a line for each request: the
                                      file, the range asked for, the status
    serve.py FOLDER --control FILE    reads FILE (JSON) at each request, as a
                                      bad network: {"stall": {NAME: BYTES}}
                                      sends BYTES of NAME then nothing while
                                      it says so; {"cut": {NAME: BYTES}}
                                      ends the connection after BYTES
A file sent as it is (not compressed) may be asked for by a byte range.
"""
import argparse
import gzip
import http.server
import json
import os
import re
import threading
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
    gzipped = {}  # (path, its content's hash) -> compressed body, made once
    log = None
    log_lock = threading.Lock()
    control = None

    def controlled(self, kind, name):
        """The bytes after which `kind` (stall, cut) applies to `name`, or None."""
        if not self.control:
            return None
        try:
            with open(self.control) as file:
                return json.load(file).get(kind, {}).get(name)
        except (OSError, ValueError):
            return None

    def note(self, name, status, asked):
        if self.log:
            with self.log_lock, open(self.log, "a") as out:
                out.write(f"{name} {asked or '-'} {status}\n")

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
            made = (path, hash(body))  # (a file changed while serving is compressed again)
            if made not in self.gzipped:
                self.gzipped[made] = gzip.compress(body, 9, mtime=0)
            body, encoding = self.gzipped[made], "gzip"
        asked = self.headers.get("Range")
        status, start, whole = 200, 0, len(body)
        found = re.fullmatch(r"bytes=(\d+)-", asked or "")
        if found and not encoding:
            start = int(found.group(1))
            if start >= whole:
                self.note(name, 416, asked)
                self.send_error(416, "Range Not Satisfiable")
                return
            status, body = 206, body[start:]
        self.note(name, status, asked)
        self.send_response(status)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        else:
            self.send_header("Accept-Ranges", "bytes")
        if status == 206:
            self.send_header("Content-Range", f"bytes {start}-{whole - 1}/{whole}")
        self.end_headers()
        if with_body:
            try:
                self.send_body(name, body, start, self.slow.get(name))
            except (BrokenPipeError, ConnectionResetError):
                pass  # the browser left the page

    def send_body(self, name, body, start, rate):
        step = max(1, rate // 10) if rate else 64 * 1024
        for at in range(0, len(body), step):
            part = body[at:at + step]
            cut = self.controlled("cut", name)
            if cut is not None and start + at + len(part) > cut:
                self.wfile.write(part[:max(0, cut - start - at)])
                self.wfile.flush()
                self.connection.shutdown(2)  # the line drops mid-file
                return
            stall = self.controlled("stall", name)
            if stall is not None and start + at + len(part) > stall:
                self.wfile.write(part[:max(0, stall - start - at)])
                self.wfile.flush()
                while self.controlled("stall", name) is not None:
                    time.sleep(0.2)
                part = part[max(0, stall - start - at):]
            self.wfile.write(part)
            if rate:
                self.wfile.flush()
                time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--slow", action="append", default=[], metavar="FILE=RATE")
    parser.add_argument("--under", default="", metavar="PATH")
    parser.add_argument("--inject", action="append", default=[], metavar="FILE")
    parser.add_argument("--log", metavar="FILE")
    parser.add_argument("--control", metavar="FILE")
    options = parser.parse_args()
    Handler.log, Handler.control = options.log, options.control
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
