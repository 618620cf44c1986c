#!/usr/bin/env python3
"""Prints the working directory of a Windows shortcut (.lnk): the folder the
program it starts begins in. Exits 1 when the file is no shortcut or names none."""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 0x1, 0x2, 0x4, 0x8, 0x10
IS_UNICODE = 0x80


def working_dir(data):
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        return None
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & HAS_LINK_INFO:
        at += struct.unpack_from("<I", data, at)[0]
    # The strings follow in a fixed order; each is a count of characters, then the characters.
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if not flags & flag:
            continue
        count = struct.unpack_from("<H", data, at)[0]
        size = count * (2 if flags & IS_UNICODE else 1)
        text = data[at + 2:at + 2 + size]
        at += 2 + size
        if flag == HAS_WORKING_DIR:
            return text.decode("utf-16-le" if flags & IS_UNICODE else "latin-1")
    return None


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        folder = working_dir(f.read())
    if folder is None:
        sys.exit(1)
    print(folder)
