#!/usr/bin/env python3
"""The benchmarks' server: web/serve.py's answers, each file compressed once.

web/serve.py compresses every answer again, which puts Python's gzip of the
1 MB data file and the wasm (some 20 ms on this machine) into every navigation;
a static server sends files compressed ahead of time. This one keeps each
file's compressed body until the file changes, and otherwise answers as
web/serve.py does (the same headers: no-cache, no validator, isolated).

Usage: serve_static.py FOLDER [--port N]   (prints the address first)
"""
import argparse
import functools
import gzip
import http.server
import importlib.util
import os
import threading

_spec = importlib.util.spec_from_file_location(
    'serve', os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'web', 'serve.py'))
serve = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(serve)

_bodies = {}
_lock = threading.Lock()


def compressed(path):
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


class Handler(serve.Handler):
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
        return serve._Body(body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('folder')
    parser.add_argument('--port', type=int, default=0)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port),
                                             functools.partial(Handler, directory=args.folder))
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    raise SystemExit(main())
