"""A TCP proxy for the end-to-end checks: the way of a client to the server, as a network that can go.

It listens on a port of its own and forwards each connection to the server's.
cut() breaks every connection at once with a reset; while `refusing`, new ones
are turned away with a reset too; with a delay, every chunk reaches the other
side that much later (in order, as TCP keeps it).
"""
import socket
import struct
import threading
import time


def reset(sock):
    """Closed with a reset (RST), as a network that is gone ends a connection. (The shutdown
    first: a close alone waits for the pump's recv on the socket to end.)"""
    try:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
        sock.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass
    sock.close()


def half_close(sock):
    """What came to an end one way ends the same way on the other side."""
    try:
        sock.shutdown(socket.SHUT_WR)
    except OSError:
        pass


class Proxy:
    """Forwards each connection to upstream_port; delay, if given, is called for the seconds each chunk is held."""

    def __init__(self, upstream_port, delay=None):
        self.upstream_port = upstream_port
        self.delay = delay
        self.listener = socket.create_server(('127.0.0.1', 0))
        self.port = self.listener.getsockname()[1]
        self.lock = threading.Lock()
        self.pairs = []
        self.refusing = False
        self.turned_away = 0
        threading.Thread(target=self._accept, daemon=True).start()

    @property
    def url(self):
        return f'http://127.0.0.1:{self.port}/'

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            # Under the lock from the look at `refusing` to the pair kept, so that a cut
            # misses no connection being made.
            with self.lock:
                if self.refusing:
                    self.turned_away += 1
                    reset(client)
                    continue
                try:
                    server = socket.create_connection(('127.0.0.1', self.upstream_port))
                except OSError:
                    reset(client)
                    continue
                self.pairs.append((client, server))
            pump = self._pump if self.delay is None else self._pump_late
            for a, b in ((client, server), (server, client)):
                threading.Thread(target=pump, args=(a, b), daemon=True).start()

    @staticmethod
    def _pump(source, sink):
        while True:
            try:
                data = source.recv(65536)
                if not data:
                    break
                sink.sendall(data)
            except OSError:
                break
        half_close(sink)

    def _pump_late(self, source, sink):
        """Each chunk read from source reaches sink delay() later, never before the one before it."""
        pending = []
        ready = threading.Condition()
        done = [False]

        def send():
            last = 0.0
            while True:
                with ready:
                    while not pending and not done[0]:
                        ready.wait()
                    if not pending:
                        break
                    due, data = pending.pop(0)
                due = max(due, last)
                last = due
                time.sleep(max(0.0, due - time.monotonic()))
                try:
                    sink.sendall(data)
                except OSError:
                    break
            half_close(sink)

        threading.Thread(target=send, daemon=True).start()
        while True:
            try:
                data = source.recv(65536)
            except OSError:
                data = b''
            with ready:
                if not data:
                    done[0] = True
                    ready.notify()
                    return
                pending.append((time.monotonic() + self.delay(), data))
                ready.notify()

    def cut(self):
        """Every connection reset on both sides at once, without a word."""
        with self.lock:
            pairs, self.pairs = self.pairs, []
        for pair in pairs:
            for sock in pair:
                reset(sock)

    def close(self):
        self.listener.close()
        self.cut()
