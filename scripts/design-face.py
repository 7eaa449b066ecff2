#!/usr/bin/env python3
"""Writes the metrics of the figures' design face (Liberation Serif, metric for
metric the same as Times New Roman) into the program, so that an SVG figure is
laid out without the system's font database: the face's vertical metrics, each
character's advance and ink box, and the kerning pairs, all in font units.

Usage: python3 scripts/design-face.py [FONT.ttf]           write chart/designfacedata.cpp
       python3 scripts/design-face.py --check [FONT.ttf]   regenerate it and compare it
              byte for byte with the committed one

FONT defaults to the file fontconfig gives for "Liberation Serif" (Debian:
fonts-liberation). Characters outside the basic multilingual plane and control
characters are left out; the program measures a text with a character the table
lacks with the installed fonts instead.
"""

import argparse
import pathlib
import struct
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "chart" / "designfacedata.cpp"
FAMILY = "Liberation Serif"


def font_path():
    found = subprocess.run(
        ["fc-match", "-f", "%{file}\t%{family}", FAMILY + ":style=Regular"],
        capture_output=True, text=True, check=True).stdout
    path, family = found.split("\t", 1)
    if FAMILY not in family.split(","):
        sys.exit(f"design-face.py: {FAMILY} is not installed (fontconfig gives {family!r})")
    return pathlib.Path(path)


class Font:
    def __init__(self, data, name):
        self.data = data
        self.name = name
        count = struct.unpack_from(">H", data, 4)[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        for required in ("head", "hhea", "hmtx", "cmap", "loca", "glyf", "maxp"):
            if required not in self.tables:
                sys.exit(f"design-face.py: {name}: no '{required}' table")

    def table(self, tag):
        offset, length = self.tables[tag]
        return self.data[offset:offset + length]

    def read(self):
        head = self.table("head")
        self.units_per_em = struct.unpack_from(">H", head, 18)[0]
        loca_long = struct.unpack_from(">h", head, 50)[0] == 1
        hhea = self.table("hhea")
        self.ascender, self.descender, self.line_gap = struct.unpack_from(">hhh", hhea, 4)
        metrics_count = struct.unpack_from(">H", hhea, 34)[0]
        glyph_count = struct.unpack_from(">H", self.table("maxp"), 4)[0]

        hmtx = self.table("hmtx")
        self.advances = [struct.unpack_from(">H", hmtx, 4 * i)[0] for i in range(metrics_count)]
        self.advances += [self.advances[-1]] * (glyph_count - metrics_count)

        loca = self.table("loca")
        if loca_long:
            offsets = [struct.unpack_from(">I", loca, 4 * i)[0] for i in range(glyph_count + 1)]
        else:
            offsets = [2 * struct.unpack_from(">H", loca, 2 * i)[0] for i in range(glyph_count + 1)]
        glyf = self.table("glyf")
        self.boxes = []
        for i in range(glyph_count):
            if offsets[i + 1] > offsets[i]:
                self.boxes.append(struct.unpack_from(">hhhh", glyf, offsets[i] + 2))
            else:
                self.boxes.append((0, 0, 0, 0))  # no outline: a space

        self.cmap = self.read_cmap()
        self.kerns = self.read_kern()

    def read_cmap(self):
        cmap = self.table("cmap")
        count = struct.unpack_from(">H", cmap, 2)[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", cmap, 4 + 8 * i)
            if platform == 3 and encoding == 1 and struct.unpack_from(">H", cmap, offset)[0] == 4:
                return self.read_format4(cmap, offset)
        sys.exit(f"design-face.py: {self.name}: no Unicode character map of format 4")

    @staticmethod
    def read_format4(cmap, at):
        segments = struct.unpack_from(">H", cmap, at + 6)[0] // 2
        ends = struct.unpack_from(f">{segments}H", cmap, at + 14)
        starts = struct.unpack_from(f">{segments}H", cmap, at + 16 + 2 * segments)
        deltas = struct.unpack_from(f">{segments}h", cmap, at + 16 + 4 * segments)
        range_at = at + 16 + 6 * segments
        ranges = struct.unpack_from(f">{segments}H", cmap, range_at)
        mapping = {}
        for s in range(segments):
            for code in range(starts[s], ends[s] + 1):
                if code == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    glyph = (code + deltas[s]) & 0xFFFF
                else:
                    where = range_at + 2 * s + ranges[s] + 2 * (code - starts[s])
                    glyph = struct.unpack_from(">H", cmap, where)[0]
                    if glyph:
                        glyph = (glyph + deltas[s]) & 0xFFFF
                if glyph:
                    mapping[code] = glyph
        return mapping

    def read_kern(self):
        if "kern" not in self.tables:
            return {}
        kern = self.table("kern")
        count = struct.unpack_from(">H", kern, 2)[0]
        at = 4
        pairs = {}
        for _ in range(count):
            _, length, coverage = struct.unpack_from(">HHH", kern, at)
            # Horizontal kerning values of format 0 (not minimum, not cross-stream).
            if coverage & 0x0F == 0x01 and coverage >> 8 == 0:
                n = struct.unpack_from(">H", kern, at + 6)[0]
                for k in range(n):
                    left, right, value = struct.unpack_from(">HHh", kern, at + 14 + 6 * k)
                    pairs[(left, right)] = pairs.get((left, right), 0) + value
            at += length
        return pairs


def version_of(font):
    """The face's version string from its name table, for the generated file's header."""
    if "name" not in font.tables:
        return "unknown version"
    name = font.table("name")
    count, strings = struct.unpack_from(">HH", name, 2)
    for i in range(count):
        platform, encoding, _, name_id, length, offset = struct.unpack_from(">HHHHHH", name, 6 + 12 * i)
        if name_id == 5 and platform == 3 and encoding == 1:
            return name[strings + offset:strings + offset + length].decode("utf-16-be")
    return "unknown version"


def generate(path):
    font = Font(path.read_bytes(), path.name)
    font.read()
    codes = sorted(c for c in font.cmap if c >= 0x20 and not 0x7F <= c < 0xA0)
    glyph_code = {}
    for c in codes:
        glyph_code.setdefault(font.cmap[c], []).append(c)
    kerns = []
    for (left, right), value in font.kerns.items():
        if value:
            for a in glyph_code.get(left, []):
                for b in glyph_code.get(right, []):
                    kerns.append((a, b, value))
    kerns.sort()

    out = []
    out.append(f"// Generated by scripts/design-face.py from {path.name} ({version_of(font)}); do not edit.")
    out.append("// Font units; y upwards, as the face is drawn.")
    out.append('#include "designfacedata.h"')
    out.append("")
    out.append("namespace DesignFaceData {")
    out.append("")
    out.append(f"const int UnitsPerEm = {font.units_per_em};")
    out.append(f"const int Ascender = {font.ascender};")
    out.append(f"const int Descender = {font.descender};")
    out.append(f"const int LineGap = {font.line_gap};")
    out.append("")
    out.append("const Glyph Glyphs[] = {")
    for c in codes:
        g = font.cmap[c]
        x0, y0, x1, y1 = font.boxes[g]
        out.append(f"    {{ 0x{c:04X}, {font.advances[g]}, {x0}, {y0}, {x1}, {y1} }},")
    out.append("};")
    out.append(f"const int GlyphCount = {len(codes)};")
    out.append("")
    out.append("const Kern Kerns[] = {")
    for a, b, value in kerns:
        out.append(f"    {{ 0x{a:04X}, 0x{b:04X}, {value} }},")
    out.append("};")
    out.append(f"const int KernCount = {len(kerns)};")
    out.append("")
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the committed table")
    parser.add_argument("font", nargs="?", type=pathlib.Path, help="the face's TrueType file")
    args = parser.parse_args()
    path = args.font or font_path()
    text = generate(path)
    if args.check:
        if not OUTPUT.exists() or OUTPUT.read_text(encoding="utf-8") != text:
            sys.exit(f"design-face.py: {OUTPUT.relative_to(ROOT)} differs from the metrics of {path}: "
                     "run python3 scripts/design-face.py and commit the result")
        print(f"design-face.py: {OUTPUT.relative_to(ROOT)} matches {path.name}")
        return
    OUTPUT.write_text(text, encoding="utf-8")
    print(f"design-face.py: wrote {OUTPUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
