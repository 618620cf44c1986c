"""A small WebSocket client and server starter for the room server's tests.

Python's standard library only: a client over a plain socket (RFC 6455,
masked frames, pings answered), an HTTP GET, and the server started on a free
port, its address read from its first line and its stderr kept.
"""
import base64
import ctypes
import http.client
import json
import os
import select
import signal
import socket
import ssl
import struct
import subprocess
import threading
import time

TEXT, BINARY, CLOSE, PING, PONG = 0x1, 0x2, 0x8, 0x9, 0xA


def die_with_parent(sig=signal.SIGKILL):
    """A preexec_fn: the child gets sig when this process ends, however it ends
    (a test runner's time-out kills the check, and must not leave its servers)."""
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_pdeathsig = 1
    return lambda: libc.prctl(pr_set_pdeathsig, int(sig), 0, 0, 0)


class Server:
    """The server (or the echo floor) as a child process, on a port it picked."""

    def __init__(self, binary, *args, port=0, ready_timeout=20):
        self.args = [binary, '--port', str(port), *map(str, args)]
        self.proc = subprocess.Popen(self.args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                     preexec_fn=die_with_parent())
        self.stderr_lines = []
        self._stderr_changed = threading.Condition()
        self._stderr_thread = threading.Thread(target=self._read_stderr, daemon=True)
        self._stderr_thread.start()
        ready, _, _ = select.select([self.proc.stdout], [], [], ready_timeout)
        line = self.proc.stdout.readline() if ready else ''
        if not line.startswith('http://'):
            self.proc.kill()
            raise RuntimeError(f'server did not start: {line!r} {self.stderr_lines}')
        self.url = line.strip()
        self.port = int(self.url.rsplit(':', 1)[1].strip('/'))

    def _read_stderr(self):
        for line in self.proc.stderr:
            with self._stderr_changed:
                self.stderr_lines.append(line.rstrip('\n'))
                self._stderr_changed.notify_all()

    def wait_for_log(self, predicate, timeout=10):
        """The first stderr line that satisfies predicate, waiting for it."""
        end = time.monotonic() + timeout
        with self._stderr_changed:
            while True:
                for line in self.stderr_lines:
                    if predicate(line):
                        return line
                left = end - time.monotonic()
                if left <= 0:
                    raise AssertionError(f'no such log line; the log: {self.stderr_lines}')
                self._stderr_changed.wait(left)

    def terminate(self, timeout=10):
        """SIGTERM, and the exit code."""
        self.proc.send_signal(signal.SIGTERM)
        code = self.proc.wait(timeout)
        self._ended()
        return code

    def kill(self):
        """SIGKILL: the server ends at once, telling nobody."""
        self.proc.kill()
        self.proc.wait()
        self._ended()

    def _ended(self):
        """After the exit: a sanitizer's report in the log fails the check."""
        self.proc.stdout.close()
        self._stderr_thread.join(10)
        if not self._stderr_thread.is_alive():
            self.proc.stderr.close()
        reports = [line for line in self.stderr_lines if 'runtime error' in line or 'Sanitizer' in line]
        if reports:
            raise AssertionError('the server reported: ' + '\n'.join(self.stderr_lines))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.kill()
        elif not self.proc.stdout.closed:
            self._ended()


def http_get(port, path, headers=None, host='127.0.0.1', tls=None, source=None):
    """(status, headers as a dict of lower-case names, body) of one GET (from the address
    `source`, e.g. another loopback address, when given)."""
    source_address = (source, 0) if source else None
    if tls:
        conn = http.client.HTTPSConnection(host, port, timeout=10, context=tls, source_address=source_address)
    else:
        conn = http.client.HTTPConnection(host, port, timeout=10, source_address=source_address)
    conn.request('GET', path, headers=headers or {})
    answer = conn.getresponse()
    body = answer.read()
    conn.close()
    return answer.status, {k.lower(): v for k, v in answer.getheaders()}, body


def wait_for_port(port, timeout=20, host='127.0.0.1'):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            socket.create_connection((host, port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.02)
    raise AssertionError(f'nothing listens on port {port}')


class Refused(Exception):
    """The upgrade was answered with an HTTP status instead of 101."""

    def __init__(self, status, body):
        super().__init__(f'HTTP {status}: {body!r}')
        self.status = status
        self.body = body


class Message:
    def __init__(self, kind, data=b'', code=None):
        self.kind, self.data, self.code = kind, data, code

    def json(self):
        return json.loads(self.data)

    def __repr__(self):
        return f'Message({self.kind}, {self.data[:80]!r}, code={self.code})'


class Client:
    """One WebSocket connection; every text frame received is kept in order."""

    def __init__(self, port, path, host='127.0.0.1', origin=None, headers=None, rcvbuf=None, timeout=10,
                 tls=None, source=None):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if source:  # the client's own address, e.g. another loopback one
            self.sock.bind((source, 0))
        if rcvbuf:
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, rcvbuf)
        self.sock.settimeout(timeout)
        self.sock.connect((host, port))
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if tls:  # an ssl.SSLContext: the connection goes through TLS
            self.sock = tls.wrap_socket(self.sock, server_hostname=host)
        self.buffer = b''
        self.texts = []   # every text frame received, decoded
        self.closed = None  # the close code received, once closed
        self.answer_pings = True
        key = base64.b64encode(os.urandom(16)).decode()
        lines = [f'GET {path} HTTP/1.1', f'Host: {host}:{port}', 'Upgrade: websocket',
                 'Connection: Upgrade', f'Sec-WebSocket-Key: {key}', 'Sec-WebSocket-Version: 13']
        if origin:
            lines.append(f'Origin: {origin}')
        headers = headers.items() if isinstance(headers, dict) else headers or []
        lines += [f'{k}: {v}' for k, v in headers]
        self.sock.sendall(('\r\n'.join(lines) + '\r\n\r\n').encode())
        head = self._read_until(b'\r\n\r\n')
        status = int(head.split(b' ', 2)[1])
        if status != 101:
            length = 0
            for line in head.split(b'\r\n'):
                if line.lower().startswith(b'content-length:'):
                    length = int(line.split(b':')[1])
            body = self._read_exactly(length) if length else b''
            self.sock.close()
            raise Refused(status, body)

    # --- bytes ---------------------------------------------------------------
    def _fill(self):
        data = self.sock.recv(65536)
        if not data:
            raise EOFError('connection closed')
        self.buffer += data

    def _read_until(self, mark):
        while mark not in self.buffer:
            self._fill()
        head, self.buffer = self.buffer.split(mark, 1)
        return head

    def _read_exactly(self, n):
        while len(self.buffer) < n:
            self._fill()
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    # --- frames --------------------------------------------------------------
    def send_frame(self, opcode, payload, fin=True):
        if isinstance(payload, str):
            payload = payload.encode()
        head = bytes([(0x80 if fin else 0) | opcode])
        n = len(payload)
        if n < 126:
            head += bytes([0x80 | n])
        elif n < 65536:
            head += bytes([0x80 | 126]) + struct.pack('!H', n)
        else:
            head += bytes([0x80 | 127]) + struct.pack('!Q', n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(head + mask + masked)

    def send(self, obj):
        """A message: a dict as JSON, or a string as it is."""
        self.send_frame(TEXT, obj if isinstance(obj, str) else json.dumps(obj, separators=(',', ':')))

    def recv(self, timeout=10):
        """The next text, ping or close frame (a ping answered unless
        answer_pings is off); Message('eof') when the connection ended
        without a close frame."""
        self.sock.settimeout(timeout)
        try:
            while True:
                b0, b1 = self._read_exactly(2)
                n = b1 & 0x7F
                if n == 126:
                    n = struct.unpack('!H', self._read_exactly(2))[0]
                elif n == 127:
                    n = struct.unpack('!Q', self._read_exactly(8))[0]
                if b1 & 0x80:
                    raise AssertionError('the server masked a frame')
                payload = self._read_exactly(n)
                opcode = b0 & 0x0F
                if opcode == PING:
                    if self.answer_pings:
                        self.send_frame(PONG, payload)
                    return Message('ping', payload)
                elif opcode == TEXT:
                    text = payload.decode()
                    self.texts.append(text)
                    return Message('text', text)
                elif opcode == CLOSE:
                    code = struct.unpack('!H', payload[:2])[0] if len(payload) >= 2 else 1005
                    self.closed = code
                    # The answer, then the socket closed, as a browser does.
                    try:
                        self.send_frame(CLOSE, payload[:2])
                    except OSError:
                        pass
                    self.sock.close()
                    return Message('close', payload[2:], code)
        except (EOFError, ConnectionResetError, ssl.SSLError):
            return Message('eof')

    def recv_until(self, predicate, timeout=10):
        """Reads until a message satisfies predicate (given the Message); returns it."""
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                raise AssertionError(f'timed out; last frames: {self.texts[-3:]}')
            try:
                message = self.recv(left)
            except socket.timeout:
                continue
            if predicate(message):
                return message
            if message.kind in ('close', 'eof'):
                raise AssertionError(f'connection ended ({message}); last frames: {self.texts[-3:]}')

    def recv_type(self, t, timeout=10, where=lambda m: True):
        """The next message of type t (and where it holds), skipping others."""
        def wanted(message):
            return message.kind == 'text' and message.json()['t'] == t and where(message.json())
        return self.recv_until(wanted, timeout).json()

    def expect_close(self, timeout=10):
        """The close code the server ends the connection with (texts before it are kept)."""
        end = time.monotonic() + timeout
        while True:
            message = self.recv(max(0.01, end - time.monotonic()))
            if message.kind in ('close', 'eof'):
                return message.code if message.kind == 'close' else None
            if time.monotonic() > end:
                raise AssertionError('the server did not close the connection')

    def close(self, code=1000):
        try:
            self.send_frame(CLOSE, struct.pack('!H', code))
        except OSError:
            pass
        self.sock.close()

    def drop(self):
        """The connection ends without a close frame, as when the client is killed."""
        self.sock.close()
