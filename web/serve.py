#!/usr/bin/env python3
"""Serves the browser build (build/web) on 127.0.0.1 with the headers the
page needs: cross-origin isolation (the game's threads share memory) and
the right types for .wasm, .data and the manifest. Files a scripted run
sends (POST upload?name=PATH, its screenshots) are written below --uploads;
--scripts DIR is served at scripts/ (the tests' scripts).

    web/serve.py --port 8080 --root build/web [--uploads DIR] [--scripts DIR]
"""
import argparse
import functools
import http.server
import os
import sys
import urllib.parse

MAX_UPLOAD = 64 << 20


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".json": "application/json",
        ".png": "image/png",
    }
    uploads = None
    scripts = None

    def translate_path(self, path):
        parts = urllib.parse.urlsplit(path).path.split("/")
        if self.scripts and len(parts) > 2 and parts[1] == "scripts":
            name = urllib.parse.unquote(parts[2])
            if name and "/" not in name and not name.startswith("."):
                return os.path.join(self.scripts, name)
        return super().translate_path(path)

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        name = urllib.parse.parse_qs(url.query).get("name", [""])[0]
        length = int(self.headers.get("Content-Length") or 0)
        parts = [p for p in name.replace("\\", "/").split("/") if p not in ("", ".")]
        if url.path.rsplit("/", 1)[-1] != "upload" or not self.uploads or not parts or ".." in parts \
                or length > MAX_UPLOAD:
            self.send_error(400, "expected upload?name=RELATIVE_PATH with a body of at most 64 MB")
            return
        body = self.rfile.read(length)
        path = os.path.join(self.uploads, *parts)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".part", "wb") as f:
            f.write(body)
        os.replace(path + ".part", path)
        self.send_response(204)
        self.end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("MARROWFEN_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--uploads", help="folder for the files a scripted run sends")
    parser.add_argument("--scripts", help="folder served at scripts/")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        print(f"serve: no index.html in {args.root}; build it with scripts/web", file=sys.stderr)
        return 2
    Handler.uploads = os.path.abspath(args.uploads) if args.uploads else None
    Handler.scripts = os.path.abspath(args.scripts) if args.scripts else None
    handler = functools.partial(Handler, directory=args.root)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        print(f"serve: http://127.0.0.1:{server.server_address[1]}/ from {args.root}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
