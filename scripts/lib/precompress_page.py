#!/usr/bin/env python3
"""Writes FILE.gz beside each file of the browser page's folder, for the room
server to send to browsers that take gzip (tq316-speed-server --page).

Each twin is gzip at level 9 with no name and no time in it, so a build gives
the same bytes every time, and it carries its file's modification time: the
server sends a twin only while it is no older than its file. A file that gzip
does not make smaller gets no twin (one left from an earlier build is
removed); a twin that is up to date is left as it is. Files whose names begin
with a dot, and the twins themselves, are left alone.

Usage: precompress_page.py FOLDER
Prints one line: the files, and their bytes before and after.
"""
import gzip
import os
import sys


def twin_up_to_date(path, twin):
    try:
        return os.stat(twin).st_mtime_ns == os.stat(path).st_mtime_ns
    except FileNotFoundError:
        return False


def precompress(path):
    """(bytes of the file, bytes a browser that takes gzip is sent)."""
    twin = path + '.gz'
    size = os.path.getsize(path)
    if twin_up_to_date(path, twin):
        return size, os.path.getsize(twin)
    with open(path, 'rb') as f:
        body = gzip.compress(f.read(), compresslevel=9, mtime=0)
    if len(body) >= size:
        if os.path.lexists(twin):
            os.remove(twin)
        return size, size
    partial = twin + '.part'
    with open(partial, 'wb') as f:
        f.write(body)
    stat = os.stat(path)
    os.utime(partial, ns=(stat.st_atime_ns, stat.st_mtime_ns))
    os.replace(partial, twin)
    return size, len(body)


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print('usage: precompress_page.py FOLDER', file=sys.stderr)
        return 2
    files = before = after = 0
    for folder, dirs, names in os.walk(sys.argv[1]):
        dirs[:] = [d for d in dirs if not d.startswith('.')]
        for name in names:
            path = os.path.join(folder, name)
            if name.startswith('.') or name.endswith(('.gz', '.gz.part')) or not os.path.isfile(path) \
                    or os.path.islink(path):
                continue
            size, sent = precompress(path)
            files += 1
            before += size
            after += sent
    print(f'precompressed {files} files: {before} bytes, {after} with gzip')
    return 0


if __name__ == '__main__':
    sys.exit(main())
