#!/usr/bin/env python3
"""Frames and the first key press in a Wayland client's protocol log.

Usage: frames_around_key.py LOG

LOG is what a client wrote with WAYLAND_DEBUG=client. Prints one line,
"BEFORE KEY AFTER", in milliseconds of the client's own clock: when its window
(the surface of its xdg_surface) was last given a buffer before the first key
went down, when that key went down, and when the window was first given a
buffer after it; "-" for any of them that the log does not hold.
"""
import re
import sys

# libwayland prints the real-time clock's microseconds, kept in 32 bits, as ms.
WRAP_MS = 2**32 / 1000

TIME = re.compile(r"\[\s*(\d+\.\d+)\]\s*(.*)")
WINDOW = re.compile(r"-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@\d+, (wl_surface@\d+)\)")
KEY_DOWN = re.compile(r"wl_keyboard@\d+\.key\(\d+, \d+, \d+, 1\)")


def frames_around_key(lines):
    window = before = key = after = None
    last = offset = 0.0
    for line in lines:
        m = TIME.match(line)
        if not m:
            continue
        t = float(m.group(1)) + offset
        if t < last - WRAP_MS / 2:  # the clock's 32 bits wrapped
            offset += WRAP_MS
            t += WRAP_MS
        last = t
        call = m.group(2)
        w = WINDOW.match(call)
        if w:
            window = w.group(1)
        elif window and call.startswith(f"-> {window}.attach(wl_buffer@"):
            if key is None:
                before = t
            elif after is None:
                after = t
        elif key is None and KEY_DOWN.match(call):
            key = t
    return before, key, after


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    with open(sys.argv[1], errors="replace") as log:
        times = frames_around_key(log)
    print(" ".join("-" if t is None else str(int(t)) for t in times))
    return 0


if __name__ == "__main__":
    sys.exit(main())
