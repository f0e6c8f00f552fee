"""Reading the screenshots xwd takes (X Window Dump, 24 or 32 bits a pixel)."""
import struct


class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def at(self, x, y):
        return self.rgb[y * self.width + x]


def read_xwd(data):
    fields = struct.unpack(">25I", data[:100])
    header_size, _version, _format, _depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    colours = fields[19]
    offset = header_size + 12 * colours
    if bits_per_pixel != 32:
        raise ValueError(f"xwd: {bits_per_pixel} bits a pixel, only 32 are read")
    order = "<" if byte_order == 0 else ">"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    rgb = []
    for y in range(height):
        row = data[offset + y * bytes_per_line: offset + y * bytes_per_line + 4 * width]
        for (value,) in struct.iter_unpack(order + "I", row):
            rgb.append((channel(value, red_mask), channel(value, green_mask), channel(value, blue_mask)))
    return Picture(width, height, rgb)
