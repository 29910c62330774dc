#!/usr/bin/env python3
"""Turns the framebuffer file Xvfb keeps with -fbdir (XWD format, 24/32-bit TrueColor) into a PNG."""
import struct, sys, zlib

def main(src, dst):
    data = open(src, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, _, _, depth, width, height = fields[0:6]
    byte_order = fields[7]
    bpp, bpl = fields[11], fields[12]
    ncolors = fields[19]
    red_mask, green_mask, blue_mask = fields[14:17]
    offset = header_size + ncolors * 12
    pixels = data[offset:offset + bpl * height]
    def shift(mask):
        s = 0
        while mask and not (mask >> s) & 1:
            s += 1
        return s
    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    step = bpp // 8
    fmt = ('<' if byte_order == 0 else '>') + ('I' if step == 4 else 'I')
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        line = pixels[y * bpl:(y + 1) * bpl]
        for x in range(width):
            chunk = line[x * step:x * step + step]
            if step == 3:
                chunk = chunk + b'\0' if byte_order == 0 else b'\0' + chunk
            v = struct.unpack(fmt, chunk)[0]
            rows += bytes(((v & red_mask) >> rs, (v & green_mask) >> gs, (v & blue_mask) >> bs))
    def chunk(tag, body):
        return struct.pack('>I', len(body)) + tag + body + struct.pack('>I', zlib.crc32(tag + body) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(rows), 6)) + chunk(b'IEND', b'')
    open(dst, 'wb').write(png)

if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
