#!/usr/bin/env python3
"""Serves the browser build (build/web) on 127.0.0.1 with the headers the
page needs: cross-origin isolation (the game's threads share memory) and
the right types for .wasm, .data and the manifest. A file with a
compressed copy beside it (FILE.br, FILE.gz, as the build writes them) is
sent as that copy, with its Content-Encoding, to a browser that accepts it.
Files a scripted run sends (POST upload?name=PATH, its screenshots) are
written below --uploads; --scripts DIR is served at scripts/ (the tests'
scripts); --log-bytes prints a line for every file sent, with the bytes of
its body as they went out; --no-isolation leaves the isolation headers out,
as a host that does not send them would (the game then runs without threads).

    web/serve.py --port 8080 --root build/web [--uploads DIR] [--scripts DIR] [--log-bytes] [--no-isolation]
"""
import argparse
import email.utils
import functools
import http.server
import os
import sys
import urllib.parse

MAX_UPLOAD = 64 << 20
# Compressed copies, best first: (encoding, file suffix).
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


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
    log_bytes = False
    isolation = True

    def translate_path(self, path):
        parts = urllib.parse.urlsplit(path).path.split("/")
        if self.scripts and len(parts) > 2 and parts[1] == "scripts":
            name = urllib.parse.unquote(parts[2])
            if name and "/" not in name and not name.startswith("."):
                return os.path.join(self.scripts, name)
        return super().translate_path(path)

    def accepted(self):
        """The encodings the request accepts (those not refused with q=0)."""
        out = set()
        for part in (self.headers.get("Accept-Encoding") or "").split(","):
            name, _, params = part.strip().partition(";")
            if params.replace(" ", "") not in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
                out.add(name.strip().lower())
        return out

    def compressed_copy(self, path):
        """(copy, encoding) to send for `path`, or None. A copy older than its
        file is left alone: it belongs to an earlier build. (Whole seconds:
        brotli gives its copy the file's time without the fraction.)"""
        if not os.path.isfile(path):
            return None
        accepted = self.accepted()
        for encoding, suffix in ENCODINGS:
            copy = path + suffix
            if encoding in accepted and os.path.isfile(copy) and \
                    int(os.path.getmtime(copy)) >= int(os.path.getmtime(path)):
                return copy, encoding
        return None

    def send_head(self):
        self.sent_encoding = ""
        path = self.translate_path(self.path)
        choice = self.compressed_copy(path)
        if not choice:
            return super().send_head()
        copy, encoding = choice
        f = open(copy, "rb")
        try:
            stat = os.fstat(f.fileno())
            since = self.headers.get("If-Modified-Since")
            if since and "If-None-Match" not in self.headers:
                try:
                    if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                        f.close()
                        self.send_response(304)
                        self.send_header("Vary", "Accept-Encoding")
                        self.end_headers()
                        return None
                except (TypeError, ValueError, OverflowError, IndexError):
                    pass
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(stat.st_size))
            self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            self.sent_encoding = encoding
            return f
        except BaseException:
            f.close()
            raise

    def copyfile(self, source, outputfile):
        while chunk := source.read(1 << 16):
            outputfile.write(chunk)
            self.sent_bytes += len(chunk)

    def do_GET(self):
        self.sent_bytes = 0
        self.sent_encoding = ""
        try:
            super().do_GET()
        finally:
            # Also what went out of a transfer the browser broke off.
            if self.log_bytes:
                path = urllib.parse.urlsplit(self.path).path
                print(f"serve: sent {self.sent_bytes} {path} {self.sent_encoding or 'identity'}", flush=True)

    def end_headers(self):
        if self.isolation:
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
    parser.add_argument("--log-bytes", action="store_true", help="print the bytes of every file sent")
    parser.add_argument("--no-isolation", action="store_true", help="send no cross-origin isolation headers")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        print(f"serve: no index.html in {args.root}; build it with scripts/web", file=sys.stderr)
        return 2
    Handler.uploads = os.path.abspath(args.uploads) if args.uploads else None
    Handler.scripts = os.path.abspath(args.scripts) if args.scripts else None
    Handler.log_bytes = args.log_bytes
    Handler.isolation = not args.no_isolation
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
