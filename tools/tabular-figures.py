#!/usr/bin/python3
"""Gives a font's default figures one advance, in place.

Qt 6.4 cannot switch OpenType features on, so readouts set in a face whose
plain digits are proportional would change width as their values change. For
each file given:

1. the digits 0-9 are mapped straight to the glyphs the font's own 'tnum'
   feature substitutes for them, where it has that feature;
2. digits still of more than one advance then all take the widest one, each
   drawn centred in it (its outline moved right by half of what it gains).

A face whose digits already share one advance is left as it is.
"""
import sys

from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

DIGITS = [ord(str(d)) for d in range(10)]


def tabular_map(font):
    if "GSUB" not in font:
        return {}
    gsub = font["GSUB"].table
    if gsub.FeatureList is None:
        return {}
    mapping = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for sub in lookup.SubTable:
                if sub.LookupType == 7:  # extension
                    sub = sub.ExtSubTable
                if getattr(sub, "mapping", None):
                    mapping.update(sub.mapping)
    return mapping


def digit_glyphs(font):
    cmap = font.getBestCmap()
    return [cmap[c] for c in DIGITS if c in cmap]


def map_to_tabular(font):
    subs = tabular_map(font)
    widths = {font["hmtx"][g][0] for g in digit_glyphs(font)}
    if len(widths) <= 1 or not subs:
        return 0
    changed = 0
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        for code in DIGITS:
            glyph = table.cmap.get(code)
            if glyph in subs:
                table.cmap[code] = subs[glyph]
                changed += 1
    return changed


def move_cff_glyph(font, name, dx, advance):
    cff = font["CFF "].cff
    top = cff.topDictIndex[0]
    charstrings = top.CharStrings
    recorded = RecordingPen()
    charstrings[name].draw(recorded)
    private = charstrings[name].private
    pen = T2CharStringPen(advance, None)
    recorded.replay(TransformPen(pen, (1, 0, 0, 1, dx, 0)))
    charstrings[name] = pen.getCharString(private=private, globalSubrs=cff.GlobalSubrs)


def move_glyf_glyph(font, name, dx):
    glyf = font["glyf"]
    glyph = glyf[name]
    if glyph.isComposite():
        for component in glyph.components:
            component.x += dx
    elif glyph.numberOfContours > 0:
        glyph.coordinates.translate((dx, 0))
    glyph.recalcBounds(glyf)
    # Composites built on this glyph keep their place.
    for other in glyf.keys():
        composite = glyf[other]
        if composite.isComposite():
            for component in composite.components:
                if component.glyphName == name:
                    component.x -= dx


def equal_advances(font):
    glyphs = sorted(set(digit_glyphs(font)))
    widths = {g: font["hmtx"][g][0] for g in glyphs}
    if len(set(widths.values())) <= 1:
        return 0
    advance = max(widths.values())
    moved = 0
    for name in glyphs:
        width, lsb = font["hmtx"][name]
        if width == advance:
            continue
        dx = (advance - width) // 2
        if "CFF " in font:
            move_cff_glyph(font, name, dx, advance)
        elif "glyf" in font:
            move_glyf_glyph(font, name, dx)
        else:
            raise SystemExit(f"tabular-figures: no outlines this tool can move in {name}")
        font["hmtx"][name] = (advance, lsb + dx)
        moved += 1
    return moved


def main(paths):
    for path in paths:
        # The file's dates stay as they came, so the same input gives the same file.
        font = TTFont(path, recalcTimestamp=False)
        mapped = map_to_tabular(font)
        moved = equal_advances(font)
        if not mapped and not moved:
            print(f"{path}: figures already of one width")
            continue
        font.save(path)
        print(f"{path}: {mapped} digit mappings now tabular, {moved} digits given one advance")


if __name__ == "__main__":
    main(sys.argv[1:])
