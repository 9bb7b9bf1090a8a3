#!/usr/bin/env python3
"""Serves the built site on localhost as a static host does: each file gzip-compressed
when the browser accepts it (compressed once, then kept), with its type.
    scripts/serve-site.py FOLDER PORT   (port 0: any free one)"""
import functools
import gzip
import http.server
import os
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
         ".wasm": "application/wasm", ".data": "application/octet-stream",
         ".json": "application/manifest+json", ".webmanifest": "application/manifest+json",
         ".png": "image/png", ".svg": "image/svg+xml", ".ico": "image/x-icon"}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    compressed = {}  # path -> (modification time, gzip bytes)

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts_gzip or not os.path.isfile(path):
            return super().do_GET()
        mtime = os.path.getmtime(path)
        kept = self.compressed.get(path)
        if not kept or kept[0] != mtime:
            with open(path, "rb") as file:
                kept = (mtime, gzip.compress(file.read(), 9))
            self.compressed[path] = kept
        body = kept[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        self.wfile.write(body)

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(SiteHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    # Port 0 takes a free one, as the tests do.
    print(f"Serving on http://localhost:{server.server_address[1]}/ (Ctrl+C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
