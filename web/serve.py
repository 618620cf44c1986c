#!/usr/bin/env python3
"""Serves the game's page from a folder on 127.0.0.1, compressed.

Python's http.server with these additions: every file goes out compressed to
a browser that accepts it (the program, its wasm and its data shrink to a
fraction): as the brotli copy beside it (X.br, which the build makes) where
there is one no older than the file, else gzip-compressed here; and .wasm
files carry the type that browsers want for streaming compilation. Every
answer also isolates the page from other origins (it loads nothing from
elsewhere), which gives its clock microsecond steps for the benchmarks. Each
file is gzip-compressed once and its compressed body kept until the file
changes (its time or size), so an answer costs no gzip of the 1 MB data file;
the answers still say no-cache, so the browser asks every time. Small answers
go out at once (TCP_NODELAY: Nagle's algorithm held them back for the ack of
the one before), and connections stay open between requests (HTTP/1.1). The
log gives the size of each compressed body sent.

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


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in header.split(','):
        name, _, params = part.strip().partition(';')
        q = params.strip()
        if not (q.startswith('q=') and q[2:].strip() in ('0', '0.0', '0.00', '0.000')):
            codings.add(name.strip().lower())
    return codings


def compressed(path, codings):
    """The file's body for one of `codings` and its coding, or (None, None):
    the brotli copy beside it when it is as new as the file, else gzip,
    compressed once for each version of the file."""
    st = os.stat(path)
    if 'br' in codings:
        try:
            if os.stat(path + '.br').st_mtime_ns >= st.st_mtime_ns:
                with open(path + '.br', 'rb') as f:
                    return f.read(), 'br'
        except OSError:
            pass
    if 'gzip' not in codings:
        return None, None
    key = (path, st.st_mtime_ns, st.st_size)
    with _lock:
        body = _bodies.get(key)
    if body is None:
        with open(path, 'rb') as f:
            body = gzip.compress(f.read(), compresslevel=6, mtime=0)
        with _lock:
            _bodies[key] = body
    return body, 'gzip'


class Handler(http.server.SimpleHTTPRequestHandler):
    # Connections kept open between requests (every answer has its length):
    # a page's first visit opens no new connection for each file.
    protocol_version = 'HTTP/1.1'
    disable_nagle_algorithm = True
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
        if not os.path.isfile(path):
            return super().send_head()
        body, coding = compressed(path, accepted(self.headers.get('Accept-Encoding', '')))
        if body is None:
            return super().send_head()
        self._size = len(body)
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', coding)
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return _Body(body)

    def log_request(self, code='-', size='-'):
        super().log_request(code, getattr(self, '_size', size))
        self._size = '-'

    def log_message(self, fmt, *args):
        if os.environ.get('TQ_SERVE_LOG'):
            super().log_message(fmt, *args)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that goes away mid-answer (a page left, a fetch let go) is no error.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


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
    server = Server(('127.0.0.1', args.port), handler)
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
