#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk) points at, one "key=value" a line:

    target=C:\\Program Files\\Zellory\\zellory.exe
    icon=C:\\Program Files\\Zellory\\zellory.exe
    icon_index=0
    show=1
    arguments=
    description=...
    working_dir=...

Read from the file's own structures: the header (flags, icon index, show
command), the link information (the target's local path) and the string
data that the flags announce. Exits 1 when the file is not a shortcut.
"""
import struct
import sys

HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")

HAS_TARGET_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
HAS_NAME = 0x04
HAS_RELATIVE_PATH = 0x08
HAS_WORKING_DIR = 0x10
HAS_ARGUMENTS = 0x20
HAS_ICON_LOCATION = 0x40
IS_UNICODE = 0x80


def c_string(data, at, wide):
    if wide:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    end = data.index(b"\0", at)
    return data[at:end].decode("cp1252")


def parse(data):
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data, 0)[0] != HEADER_SIZE or data[4:20] != LINK_CLSID:
        raise ValueError("not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    icon_index, show = struct.unpack_from("<iI", data, 0x38)
    info = {"icon_index": str(icon_index), "show": str(show)}
    at = HEADER_SIZE
    if flags & HAS_TARGET_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & HAS_LINK_INFO:
        size, header_size, info_flags, _volume, base_path = struct.unpack_from("<IIIII", data, at)
        if info_flags & 1:
            if header_size >= 0x24:
                wide_base = struct.unpack_from("<I", data, at + 0x1C)[0]
                info["target"] = c_string(data, at + wide_base, True)
            else:
                info["target"] = c_string(data, at + base_path, False)
        at += size
    wide = bool(flags & IS_UNICODE)
    for flag, key in ((HAS_NAME, "description"), (HAS_RELATIVE_PATH, "relative_path"),
                      (HAS_WORKING_DIR, "working_dir"), (HAS_ARGUMENTS, "arguments"),
                      (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            at += 2
            width = 2 if wide else 1
            raw = data[at:at + count * width]
            info[key] = (raw.decode("utf-16-le") if wide else raw.decode("cp1252")).rstrip("\0")
            at += count * width
    info.setdefault("arguments", "")
    return info


def main():
    if len(sys.argv) != 2:
        print("usage: shortcut_info.py FILE.lnk", file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        info = parse(data)
    except (ValueError, struct.error, IndexError, UnicodeDecodeError) as error:
        print(f"shortcut_info: {sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    for key in sorted(info):
        print(f"{key}={info[key]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
