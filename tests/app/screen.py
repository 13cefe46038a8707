"""Helpers of the app-level tests: where a point of the editor's content lies on the screen,
pixel comparison of X window dumps (xwd), and parameters saved in the stand-alone settings file."""
import struct
import sys
import xml.etree.ElementTree as ET

# The stand-alone window's frame around the editor: JUCE's title bar of 26 pixels and the 4-pixel
# border of a resizable window.
FRAME_LEFT, FRAME_TOP, FRAME_RIGHT = 4, 30, 4
DEFAULT_DESIGN_WIDTH = 2036  # the default cabinet of 24 bays, drawer open, sidebar closed


def content_to_screen(window_x, window_y, window_width, x, y):
    """The screen point of a point of the editor's content, in the default cabinet at the
    zoom the editor opened with (the editor is exactly as wide as the zoomed content)."""
    zoom = (window_width - FRAME_LEFT - FRAME_RIGHT) / DEFAULT_DESIGN_WIDTH
    return round(window_x + FRAME_LEFT + x * zoom), round(window_y + FRAME_TOP + y * zoom)


def read_xwd(path):
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    width, height, bits_per_pixel, bytes_per_line = header[4], header[5], header[11], header[12]
    return data[len(data) - bytes_per_line * height:], width, bits_per_pixel // 8, bytes_per_line


def changed_pixels(before, after, x, y, w, h):
    """How many pixels of the rectangle differ between two dumps of the same screen."""
    a, _, step, line = read_xwd(before)
    b, _, _, _ = read_xwd(after)
    count = 0
    for row in range(y, y + h):
        start = row * line + x * step
        for column in range(w):
            i = start + column * step
            if a[i:i + 3] != b[i:i + 3]:
                count += 1
    return count


def decode_juce_base64(text):
    """MemoryBlock::toBase64Encoding: the byte count, '.', then 6 bits a character, least
    significant first, in JUCE's own alphabet."""
    alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    size, _, encoded = text.partition(".")
    value = 0
    for i, c in enumerate(encoded):
        value |= alphabet.index(c) << (6 * i)
    return value.to_bytes((len(encoded) * 6 + 7) // 8, "little")[: int(size)]


def saved_parameter(settings_file, parameter_id):
    """A parameter's value in the plug-in state the stand-alone wrapper saved."""
    root = ET.parse(settings_file).getroot()
    state = next(v.get("val") for v in root.iter("VALUE") if v.get("name") == "filterState")
    blob = decode_juce_base64(state)
    length = struct.unpack("<i", blob[4:8])[0]
    xml = ET.fromstring(blob[8:8 + length].rstrip(b"\0"))
    return next(float(p.get("value")) for p in xml.iter("PARAM") if p.get("id") == parameter_id)


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "point":
        print(*content_to_screen(*(int(a) for a in args[:3]), *(float(a) for a in args[3:5])))
    elif command == "rect":
        left, top = content_to_screen(*(int(a) for a in args[:3]), float(args[3]), float(args[4]))
        right, bottom = content_to_screen(*(int(a) for a in args[:3]), float(args[5]), float(args[6]))
        print(left, top, right - left, bottom - top)
    elif command == "changed":
        print(changed_pixels(args[0], args[1], *(int(a) for a in args[2:6])))
    elif command == "saved":
        print(saved_parameter(args[0], args[1]))
    else:
        sys.exit("unknown command " + command)
