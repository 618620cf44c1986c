#!/usr/bin/env python3
"""Serves the game's page from a folder on 127.0.0.1, compressed.

Python's http.server with two additions: every file goes out gzip-compressed
to a browser that accepts it (the program, its wasm and its data shrink to a
fraction), and .wasm files carry the type that browsers want for streaming
compilation. Every answer also isolates the page from other origins (it
loads nothing from elsewhere), which gives its clock microsecond steps for the
benchmarks. Each file is compressed once and its compressed body kept until
the file changes (its time or size), so an answer costs no gzip of the 1 MB
data file; the answers still say no-cache, so the browser asks every time.

Usage: serve.py FOLDER [--port N]   (N = 0 picks a free port)
The first line printed is the address, e.g. http://127.0.0.1:8316/
"""
import argparse
import functools
import gzip
import http.server
import os
import sys
import threading

_bodies = {}
_lock = threading.Lock()


def compressed(path):
    """The file's gzip body, compressed once for each version of the file."""
    st = os.stat(path)
    key = (path, st.st_mtime_ns, st.st_size)
    with _lock:
        body = _bodies.get(key)
    if body is None:
        with open(path, 'rb') as f:
            body = gzip.compress(f.read(), compresslevel=6, mtime=0)
        with _lock:
            _bodies[key] = body
    return body


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                      '.js': 'text/javascript', '.html': 'text/html; charset=utf-8'}

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if 'gzip' not in self.headers.get('Accept-Encoding', '') or not os.path.isfile(path):
            return super().send_head()
        body = compressed(path)
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return _Body(body)

    def log_message(self, fmt, *args):
        if os.environ.get('TQ_SERVE_LOG'):
            super().log_message(fmt, *args)


class _Body:
    """A file-like answer body that send_head's callers copy and close."""

    def __init__(self, data):
        self.data = data

    def read(self, n=-1):
        data, self.data = (self.data, b'') if n < 0 else (self.data[:n], self.data[n:])
        return data

    def close(self):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('folder')
    parser.add_argument('--port', type=int, default=8316)
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler)
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
