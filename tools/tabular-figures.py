#!/usr/bin/python3
"""Makes a font's default figures its tabular ones, in place.

Qt 6.4 cannot switch OpenType features on, so readouts set in a face whose
plain digits are proportional would jitter as their values change. For each
file given, the digits 0-9 are mapped straight to the glyphs the font's own
'tnum' feature substitutes for them; a font without that feature, or whose
digits are already of one width, is left as it is.
"""
import sys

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


def main(paths):
    for path in paths:
        font = TTFont(path)
        subs = tabular_map(font)
        cmap = font.getBestCmap()
        widths = {font["hmtx"][cmap[c]][0] for c in DIGITS if c in cmap}
        if len(widths) <= 1 or not subs:
            print(f"{path}: figures already of one width, or no tabular figures")
            continue
        changed = 0
        for table in font["cmap"].tables:
            if not table.isUnicode():
                continue
            for code in DIGITS:
                glyph = table.cmap.get(code)
                if glyph in subs:
                    table.cmap[code] = subs[glyph]
                    changed += 1
        font.save(path)
        print(f"{path}: {changed} digit mappings now tabular")


if __name__ == "__main__":
    main(sys.argv[1:])
