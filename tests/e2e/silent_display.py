#!/usr/bin/env python3
"""A display that accepts every connection and never answers: it reads what
comes, for ever, and sends nothing back.

Usage: silent_display.py x NUMBER | wayland PATH
  x NUMBER      listens where libX11 looks first for display :NUMBER (the
                abstract socket "@/tmp/.X11-unix/XNUMBER")
  wayland PATH  listens on the socket PATH (for WAYLAND_DISPLAY=PATH)
Prints "ready" once it listens; runs until it is ended.
"""
import os
import selectors
import socket
import sys


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ('x', 'wayland'):
        sys.exit(__doc__)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    if sys.argv[1] == 'x':
        listener.bind('\0/tmp/.X11-unix/X' + sys.argv[2])
    else:
        listener.bind(sys.argv[2])
    listener.listen(64)
    print('ready', flush=True)
    chosen = selectors.DefaultSelector()
    chosen.register(listener, selectors.EVENT_READ)
    while True:
        for key, _ in chosen.select():
            if key.fileobj is listener:
                connection, _ = listener.accept()
                chosen.register(connection, selectors.EVENT_READ)
            elif not key.fileobj.recv(65536):
                chosen.unregister(key.fileobj)
                key.fileobj.close()


if __name__ == '__main__':
    try:
        main()
    except KeyboardInterrupt:
        pass
