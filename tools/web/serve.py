#!/usr/bin/env python3
"""Serves the browser build (tools/web/serve.sh starts it).

Static files from --site, sent as their pre-compressed .gz copy when the browser accepts gzip,
with the right MIME types (application/wasm) and no caching. Prints "serving http://..." once
the socket listens, so a test can wait for that line. Only GET and HEAD.
"""
import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "not found")
            return None
        send = path
        gz = path + ".gz"
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(gz):
            send = gz
        try:
            f = open(send, "rb")
        except OSError:
            self.send_error(404, "not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if send != path:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if os.environ.get("SD_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--site", required=True, help="the folder build.sh filled")
    ap.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    ap.add_argument("--bind", default="127.0.0.1")
    a = ap.parse_args()
    site = os.path.abspath(a.site)
    handler = lambda *h: Handler(*h, directory=site)
    server = http.server.ThreadingHTTPServer((a.bind, a.port), handler)
    print(f"serving http://{a.bind}:{server.server_address[1]}/ from {site}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
