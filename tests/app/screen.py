"""Helpers of the app-level tests: where a point of the editor's content lies on the screen,
pixel comparison of X window dumps (xwd), the state and the values saved in the stand-alone
settings file, and a settings file to start from."""
import struct
import sys
import xml.etree.ElementTree as ET

# The stand-alone window's frame around the editor: JUCE's title bar of 26 pixels and the 4-pixel
# border of a resizable window.
FRAME_LEFT, FRAME_TOP, FRAME_RIGHT = 4, 30, 4
DEFAULT_DESIGN_WIDTH = 2036  # the default cabinet of 24 bays, drawer open, sidebar closed


def content_zoom(window_width):
    """The zoom the editor opened with, in the default cabinet (the editor is exactly as wide as
    the zoomed content)."""
    return (window_width - FRAME_LEFT - FRAME_RIGHT) / DEFAULT_DESIGN_WIDTH


def popup_scale(window_width):
    """The scale of the call-out boxes: the zoom where it is 1 or more, else 1."""
    return max(content_zoom(window_width), 1.0)


def content_to_screen(window_x, window_y, window_width, x, y):
    """The screen point of a point of the editor's content."""
    zoom = content_zoom(window_width)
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


def region_of_colour(before, after, rgb):
    """The bounding box (x, y, w, h) of the pixels that took the colour 0xRRGGBB between two dumps
    of the same screen, or None: where something opened, found by its background."""
    a, width, step, line = read_xwd(before)
    b, _, _, _ = read_xwd(after)
    wanted = bytes((rgb & 0xff, (rgb >> 8) & 0xff, rgb >> 16))  # the dumps hold blue, green, red
    left, top, right, bottom = width, None, -1, -1
    for row in range(len(b) // line):
        start = row * line
        if a[start:start + line] == b[start:start + line]:
            continue
        for column in range(width):
            i = start + column * step
            if b[i:i + 3] == wanted and a[i:i + 3] != wanted:
                left, right = min(left, column), max(right, column)
                top = row if top is None else top
                bottom = row
    return None if top is None else (left, top, right - left + 1, bottom - top + 1)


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


def settings_value(settings_file, name):
    """A value of the settings file as the program reads it back: the text of a plain value, or a
    value stored as XML written out in one line; None when the file lacks the key."""
    for value in ET.parse(settings_file).getroot().iter("VALUE"):
        if value.get("name") == name:
            children = list(value)
            return ET.tostring(children[0], encoding="unicode").strip() if children else value.get("val", "")
    return None


def set_settings_xml_value(settings_file, name, xml_text):
    """Stores a value that is XML (such as the wrapper's audio set-up) the way the wrapper does: as
    the element inside the VALUE."""
    tree = ET.parse(settings_file)
    value = ET.SubElement(tree.getroot(), "VALUE", name=name)
    value.append(ET.fromstring(xml_text))
    tree.write(settings_file, encoding="UTF-8", xml_declaration=True)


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
    elif command == "scale":
        print(*(round(float(a) * content_zoom(int(args[0]))) for a in args[1:]))
    elif command == "popup-scale":
        print(*(round(float(a) * popup_scale(int(args[0]))) for a in args[1:]))
    elif command == "changed":
        print(changed_pixels(args[0], args[1], *(int(a) for a in args[2:6])))
    elif command == "saved":
        print(saved_parameter(args[0], args[1]))
    elif command == "saved-patch":
        print(saved_patch(args[0]))
    elif command == "colour-region":
        box = region_of_colour(args[0], args[1], int(args[2], 16))
        print(*(box or ()))
    elif command == "value":
        value = settings_value(args[0], args[1])
        if value is None:
            sys.exit(1)
        print(value)
    elif command == "set-xml-value":
        set_settings_xml_value(args[0], args[1], args[2])
    elif command == "opened-state":
        write_opened_state(args[0])
    else:
        sys.exit("unknown command " + command)
