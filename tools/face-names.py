#!/usr/bin/python3
"""Names each font after its file, in place.

    face-names.py VMsg-Light.otf ...

A file VMsg-Light.otf becomes the face "VMsg-Light" (PostScript name) of the
family "VMsg", style "Light". The system may hold the unmodified family under
its own name (the Debian packages the fonts come from), and a font database
given two faces of one family and style may draw either: under names of their
own the shipped faces, with their changes, are the ones drawn.
"""
import os
import sys

from fontTools.ttLib import TTFont

WINDOWS = (3, 1, 0x409)
MAC = (1, 0, 0)


def set_name(table, name_id, text):
    for platform, encoding, language in (WINDOWS, MAC):
        table.setName(text, name_id, platform, encoding, language)


def rename(path):
    face = os.path.splitext(os.path.basename(path))[0]
    family, style = face.split("-", 1)
    font = TTFont(path, recalcTimestamp=False)
    table = font["name"]
    version = (table.getDebugName(5) or "Version 1.0").replace("Version ", "")
    ribbi = style in ("Regular", "Bold")
    names = {
        1: family if ribbi else f"{family} {style}",
        2: style if ribbi else "Regular",
        3: f"{version};{face}",
        4: f"{family} {style}",
        6: face,
        16: family,
        17: style,
    }
    # Names that would still carry the family's own name.
    for name_id in (1, 2, 3, 4, 6, 16, 17, 18, 20, 21, 22, 25):
        table.removeNames(nameID=name_id)
    for name_id, text in names.items():
        set_name(table, name_id, text)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [face]
        top = cff.topDictIndex[0]
        top.FullName = names[4]
        top.FamilyName = family
    font.save(path)
    print(f"{path}: family {family}, style {style}")


def main(paths):
    for path in paths:
        rename(path)


if __name__ == "__main__":
    main(sys.argv[1:])
