#!/usr/bin/env python3
"""Mirrors a receiver capture into another quarter of the globe: the hemisphere letters of the
positions of GGA, RMC and GLL sentences become NS and EW, and their checksums are made anew.
Other lines (comments, other sentences, binary data) are copied as they are.

    mirror_capture.py CAPTURE OUT NS EW        e.g. mirror_capture.py bu353s4.log west.log N W
"""
import sys

# The field of the latitude's letter in each sentence; the longitude's letter is two further on.
LETTER_FIELD = {"GGA": 3, "RMC": 4, "GLL": 2}


def mirror(line, ns, ew):
    if not line.startswith(b"$") or b"*" not in line:
        return line
    body, _, tail = line.partition(b"*")
    fields = body.split(b",")
    at = LETTER_FIELD.get(fields[0][3:6].decode("ascii", "replace"))
    if at is None or len(fields) <= at + 2:
        return line
    if fields[at]:
        fields[at] = ns
    if fields[at + 2]:
        fields[at + 2] = ew
    body = b",".join(fields)
    checksum = 0
    for byte in body[1:]:
        checksum ^= byte
    ending = tail[2:] if len(tail) >= 2 else b""
    return body + b"*%02X" % checksum + ending


def main():
    if len(sys.argv) != 5 or sys.argv[3] not in ("N", "S") or sys.argv[4] not in ("E", "W"):
        sys.exit(__doc__)
    ns, ew = sys.argv[3].encode(), sys.argv[4].encode()
    with open(sys.argv[1], "rb") as f:
        lines = f.read().splitlines(keepends=True)
    with open(sys.argv[2], "wb") as out:
        for line in lines:
            content = line.rstrip(b"\r\n")
            out.write(mirror(content, ns, ew) + line[len(content):])


if __name__ == "__main__":
    main()
