"""Helpers of the app-level tests: where a point of the editor's content lies on the screen,
pixel comparison of X window dumps (xwd), the state saved in the stand-alone settings file, and a
settings file to start from."""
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


def encode_juce_base64(data):
    """The inverse of decode_juce_base64."""
    alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    value = int.from_bytes(data, "little")
    chars = (len(data) * 8 + 5) // 6
    return str(len(data)) + "." + "".join(alphabet[(value >> (6 * i)) & 63] for i in range(chars))


def saved_state(settings_file):
    """The plug-in state the stand-alone wrapper saved, as an XML element."""
    root = ET.parse(settings_file).getroot()
    state = next(v.get("val") for v in root.iter("VALUE") if v.get("name") == "filterState")
    blob = decode_juce_base64(state)
    length = struct.unpack("<i", blob[4:8])[0]
    return ET.fromstring(blob[8:8 + length].rstrip(b"\0"))


def saved_parameter(settings_file, parameter_id):
    """A parameter's value in the plug-in state the stand-alone wrapper saved."""
    xml = saved_state(settings_file)
    return next(float(p.get("value")) for p in xml.iter("PARAM") if p.get("id") == parameter_id)


def saved_patch(settings_file):
    """The patch of the saved state in one line per part: its name and idea, the cabinet and the
    cables, for telling two saved patches apart."""
    xml = saved_state(settings_file)
    lines = ["patchName " + xml.get("patchName", ""), "patchIdea " + xml.get("patchIdea", "")]
    for child in ("CABINET", "CABLES"):
        part = xml.find(child)
        lines.append(child + " " + (ET.tostring(part, encoding="unicode") if part is not None else ""))
    return "\n".join(lines)


def write_opened_state(settings_file):
    """A settings file whose saved state is the default patch of a state opened before, so that
    the application opens on the default patch instead of rolling a first random one."""
    xml = b'<PARAMS opened="1"/>'
    blob = struct.pack("<iI", 0x21324356, len(xml)) + xml + b"\0"
    with open(settings_file, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n'
                '  <VALUE name="filterState" val="%s"/>\n</PROPERTIES>\n' % encode_juce_base64(blob))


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
    elif command == "saved-patch":
        print(saved_patch(args[0]))
    elif command == "opened-state":
        write_opened_state(args[0])
    else:
        sys.exit("unknown command " + command)
