#!/usr/bin/env python3
"""Serves the browser build's folder as any plain static host would: files only, no special
headers, the usual content types. `make serve-web` runs it; the browser test uses StaticSite."""

import argparse
import functools
import http.server
import os
import sys
import threading

# Types a static host sends for the site's files; the rest come from Python's table.
CONTENT_TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".txt": "text/plain",
    ".webmanifest": "application/manifest+json",
}


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **CONTENT_TYPES}

    def do_GET(self):  # noqa: N802 - the base class's name
        path = self.path.split("?", 1)[0].lstrip("/")
        extra = self.server.extra.get(path)
        if extra is None:
            return super().do_GET()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(len(extra)))
        self.end_headers()
        self.wfile.write(extra)
        self.server.count(self.path, len(extra))
        return None

    def copyfile(self, source, outputfile):
        super().copyfile(source, outputfile)
        self.server.count(self.path, source.tell())

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if self.server.quiet:
            return
        super().log_message(format, *args)


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    quiet = True
    extra = {}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.sent_lock = threading.Lock()
        self.sent = []  # (path, body bytes) of every answer, in order

    def count(self, path, size):
        with self.sent_lock:
            self.sent.append((path, size))


class StaticSite:
    """The folder served on host:port (port 0 picks a free one) from a thread of this process;
    `extra` maps more paths to their contents, served as if they were in the folder."""

    def __init__(self, folder, host="127.0.0.1", port=0, quiet=True, extra=None):
        handler = functools.partial(_Handler, directory=os.fspath(folder))
        self.server = _Server((host, port), handler)
        self.server.quiet = quiet
        self.server.extra = dict(extra or {})
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def sent(self):
        """(path, body bytes) of every file served so far."""
        with self.server.sent_lock:
            return list(self.server.sent)

    @property
    def url(self):
        host, port = self.server.server_address[:2]
        return f"http://{host}:{port}/"

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"{args.folder}/index.html is missing: build the browser version first (make web)")
    site = StaticSite(args.folder, args.host, args.port, quiet=False)
    print(f"Serving {os.path.abspath(args.folder)} at {site.url} (Ctrl-C stops)", flush=True)
    try:
        site.server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
