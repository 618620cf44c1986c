"""The page's files compressed: the gzip twins scripts/lib/precompress_page.py
makes beside them, sent by the room server to a request that takes gzip, with
their headers; and the page's first visit as heavy through the room server as
through web/serve.py (which compresses each answer itself), or lighter.

Usage: page_gzip_check.py SERVER
"""
import gzip
import http.client
import os
import random
import select
import subprocess
import sys
import tempfile
import unittest

from ws_client import Server, die_with_parent

SERVER = None
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
PRECOMPRESS = os.path.join(ROOT, 'scripts', 'lib', 'precompress_page.py')
SERVE_PY = os.path.join(ROOT, 'web', 'serve.py')


def request(port, path, accept=None, method='GET'):
    """(status, headers as a dict of lower-case names, body as sent) of one request."""
    conn = http.client.HTTPConnection('127.0.0.1', port, timeout=10)
    conn.request(method, path, headers={'Accept-Encoding': accept} if accept is not None else {})
    answer = conn.getresponse()
    body = answer.read()
    conn.close()
    return answer.status, {k.lower(): v for k, v in answer.getheaders()}, body


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


class PageGzip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.page = cls.folder.name
        noise = random.Random(1)
        # Like the page's own files: text, a program that compresses to a third, pictures that do not.
        cls.files = {
            'index.html': b'<!doctype html><title>Speed</title>' + b'<p>the rules of the game</p>\n' * 400,
            'tq316-speed.js': b''.join(b'function f%d(a) { return a + %d; }\n' % (i, i) for i in range(2000)),
            'tq316-speed.wasm': b'\0asm' + bytes(noise.choice(b'\0\1\2\3abcdefgh') for _ in range(60000)),
            'tq316-speed.data': bytes(range(256)) * 2000,
            'manifest.webmanifest': b'{"name": "TQ-316 SPEED", "display": "standalone"}',
            'icons/icon-192.png': bytes(noise.getrandbits(8) for _ in range(800)),
            'later.js': b'var later = 1;\n' * 500,
        }
        for name, data in cls.files.items():
            write(os.path.join(cls.page, name), data)
        made = subprocess.run([sys.executable, PRECOMPRESS, cls.page], capture_output=True, text=True, timeout=60)
        assert made.returncode == 0, made.stderr
        # A file changed after its twin was made: the twin is older, and not sent.
        later = os.path.join(cls.page, 'later.js')
        stat = os.stat(later)
        os.utime(later, ns=(stat.st_atime_ns, stat.st_mtime_ns + 10**9))
        cls.server = Server(SERVER, '--bind', '127.0.0.1', '--page', cls.page)

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()
        cls.folder.cleanup()

    def test_the_twins_are_made_only_where_gzip_makes_the_file_smaller(self):
        made = sorted(os.path.relpath(os.path.join(d, n), self.page)
                      for d, _, names in os.walk(self.page) for n in names if n.endswith('.gz'))
        # (Neither the picture of noise nor the manifest, too short for gzip's header, gains.)
        self.assertEqual(made, sorted(n + '.gz' for n in self.files if n not in ('icons/icon-192.png',
                                                                                  'manifest.webmanifest')))
        with open(os.path.join(self.page, 'tq316-speed.js.gz'), 'rb') as f:
            self.assertEqual(gzip.decompress(f.read()), self.files['tq316-speed.js'])
        # Made again, nothing changes: the same bytes, the same times.
        before = {n: os.stat(os.path.join(self.page, n + '.gz')).st_mtime_ns for n in ('index.html', 'tq316-speed.js')}
        subprocess.run([sys.executable, PRECOMPRESS, self.page], check=True, capture_output=True, timeout=60)
        after = {n: os.stat(os.path.join(self.page, n + '.gz')).st_mtime_ns for n in before}
        self.assertEqual(before, after)

    def test_a_request_that_takes_gzip_gets_the_twin_with_its_headers(self):
        port = self.server.port
        cases = [  # (path, Accept-Encoding, sent compressed)
            ('/tq316-speed.wasm', 'gzip, deflate, br', True),
            ('/', 'gzip', True),
            ('/tq316-speed.wasm', None, False),
            ('/tq316-speed.wasm', 'br', False),
            ('/tq316-speed.wasm', 'gzip;q=0', False),
            ('/tq316-speed.wasm', '*', True),
            ('/icons/icon-192.png', 'gzip', False),  # no twin
            ('/later.js', 'gzip', False),            # its twin is older than the file
        ]
        for path, accept, compressed in cases:
            with self.subTest(path=path, accept=accept):
                status, headers, body = request(port, path, accept)
                self.assertEqual(status, 200)
                name = 'index.html' if path == '/' else path[1:]
                self.assertEqual(headers.get('content-encoding'), 'gzip' if compressed else None)
                self.assertEqual(headers['vary'], 'Accept-Encoding')
                self.assertEqual(int(headers['content-length']), len(body))
                self.assertEqual(gzip.decompress(body) if compressed else body, self.files[name])
                self.assertEqual(headers['cross-origin-embedder-policy'], 'require-corp')
        _, headers, _ = request(port, '/tq316-speed.wasm', 'gzip')
        self.assertEqual(headers['content-type'], 'application/wasm')
        # HEAD: the twin's headers and length, no body.
        status, headers, body = request(port, '/tq316-speed.js', 'gzip', method='HEAD')
        self.assertEqual((status, headers['content-encoding'], body), (200, 'gzip', b''))
        self.assertEqual(int(headers['content-length']), os.path.getsize(os.path.join(self.page, 'tq316-speed.js.gz')))

    def test_the_first_visit_weighs_no_more_than_through_serve_py(self):
        # Everything a first visit fetches (the page, then the service worker's cache), as a browser asks.
        visit = ['/', '/tq316-speed.js', '/tq316-speed.data', '/tq316-speed.wasm', '/manifest.webmanifest',
                 '/icons/icon-192.png', '/icons/icon-192.png']
        serve = subprocess.Popen([sys.executable, SERVE_PY, self.page, '--port', '0'], stdout=subprocess.PIPE,
                                 text=True, preexec_fn=die_with_parent())
        try:
            ready, _, _ = select.select([serve.stdout], [], [], 20)
            line = serve.stdout.readline() if ready else ''
            self.assertTrue(line.startswith('http://'), line)
            serve_port = int(line.strip().rsplit(':', 1)[1].strip('/'))
            ours, theirs = 0, 0
            for path in visit:
                _, _, body = request(self.server.port, path, 'gzip, deflate, br')
                _, _, served = request(serve_port, path, 'gzip, deflate, br')
                with self.subTest(path=path):
                    self.assertLessEqual(len(body), len(served))
                ours += len(body)
                theirs += len(served)
            raw = sum(len(self.files['index.html' if p == '/' else p[1:]]) for p in visit)
            print(f'first visit: {ours} bytes through the room server, {theirs} through serve.py, {raw} raw',
                  file=sys.stderr)
            self.assertLess(ours, raw / 2)
        finally:
            serve.kill()
            serve.wait()
            serve.stdout.close()


if __name__ == '__main__':
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2, warnings='ignore')
