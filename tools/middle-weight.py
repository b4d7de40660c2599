#!/usr/bin/python3
"""Makes the face halfway between two weights of one CFF family.

    middle-weight.py LOWER.otf UPPER.otf OUT.otf STYLE WEIGHT-CLASS

Some Debian font packages ship a family without one of its weights while
shipping the weights either side of it. When the family's weights are evenly
spaced instances of one design (Sora's stems grow by the same step from weight
to weight), the missing one is their mean: the two faces become the masters of
a variable font (python3-fonttools), which is instanced half way. Outlines are
redrawn without hints so the two masters agree point for point; where one
master draws a straight segment and the other a curve, the straight one is
written as the equivalent curve.
"""
import sys

from fontTools import varLib
from fontTools.designspaceLib import AxisDescriptor, DesignSpaceDocument, SourceDescriptor
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTFont
from fontTools.varLib import mutator


def recorded(glyph_set, name):
    pen = RecordingPen()
    glyph_set[name].draw(pen)
    return pen.value


def contours(outline):
    """Each closed contour as its start point and a list of cubic segments
    (end points of straight segments doubled into control points); a segment
    is three points, the start being the previous segment's end."""
    out, start, current, segments = [], None, None, []
    for op, args in outline:
        if op == "moveTo":
            start = current = args[0]
            segments = []
        elif op == "lineTo":
            (x0, y0), (x1, y1) = current, args[0]
            if (x0, y0) != (x1, y1):
                segments.append(((x0 + (x1 - x0) / 3, y0 + (y1 - y0) / 3),
                                 (x0 + 2 * (x1 - x0) / 3, y0 + 2 * (y1 - y0) / 3), (x1, y1)))
            current = args[0]
        elif op == "curveTo":
            segments.append(tuple(args))
            current = args[-1]
        elif op in ("closePath", "endPath"):
            if current != start:
                (x0, y0), (x1, y1) = current, start
                segments.append(((x0 + (x1 - x0) / 3, y0 + (y1 - y0) / 3),
                                 (x0 + 2 * (x1 - x0) / 3, y0 + 2 * (y1 - y0) / 3), (x1, y1)))
            if segments:
                out.append((start, segments))
        else:
            raise SystemExit(f"middle-weight: cannot read the outline operation {op}")
    return out


def split(p0, segment, ts):
    """The cubic from p0 cut at the increasing parameters ts, as segments."""
    pieces, t_done = [], 0.0
    a, (b, c, d) = p0, segment
    for t in ts:
        u = (t - t_done) / (1 - t_done)
        ab = lerp(a, b, u)
        bc = lerp(b, c, u)
        cd = lerp(c, d, u)
        abc = lerp(ab, bc, u)
        bcd = lerp(bc, cd, u)
        mid = lerp(abc, bcd, u)
        pieces.append((ab, abc, mid))
        a, b, c = mid, bcd, cd
        t_done = t
    pieces.append((b, c, d))
    return pieces


def lerp(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def distance(p, q):
    return ((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2) ** 0.5


def rotated(start, segments, k):
    """The same closed contour started at the end of its k-th segment."""
    if k == 0:
        return start, segments
    return segments[k - 1][2], segments[k:] + segments[:k]


def align(short, long):
    """Cuts the segments of contour `short` so that it has as many as `long`,
    each piece ending near the matching end of `long`. Answers the two as
    point-compatible contours and the cost, or None."""
    (s0, s), (l0, l) = short, long
    n, m = len(s), len(l)
    best = None
    for k in range(m):
        r0, r = rotated(l0, l, k)
        if distance(r0, s0) > 200:
            continue
        # cost[i][j]: the first i segments of `short` matched to the first j of `long`.
        inf = float("inf")
        cost = [[inf] * (m + 1) for _ in range(n + 1)]
        back = [[0] * (m + 1) for _ in range(n + 1)]
        cost[0][0] = distance(r0, s0)
        for i in range(1, n + 1):
            for j in range(i, m - (n - i) + 1):
                for run in range(1, j - i + 2):
                    prev = cost[i - 1][j - run]
                    if prev == inf:
                        continue
                    c = prev + distance(s[i - 1][2], r[j - 1][2]) + 40 * (run - 1)
                    if c < cost[i][j]:
                        cost[i][j], back[i][j] = c, run
        if cost[n][m] < inf and (best is None or cost[n][m] < best[0]):
            best = (cost[n][m], r0, r, back)
    if best is None:
        return None
    total, r0, r, back = best
    runs, j = [], m
    for i in range(n, 0, -1):
        runs.append(back[i][j])
        j -= back[i][j]
    runs.reverse()
    pieces, j, p = [], 0, s0
    for segment, run in zip(s, runs):
        if run == 1:
            pieces.append(segment)
        else:
            # Cut where the matched run of `long` is cut, by chord length.
            lengths, q = [], r[j - 1][2] if j > 0 else r0
            for piece in r[j:j + run]:
                lengths.append(distance(q, piece[2]) + 1e-9)
                q = piece[2]
            total_length, acc, ts = sum(lengths), 0.0, []
            for length in lengths[:-1]:
                acc += length
                ts.append(acc / total_length)
            pieces.extend(split(p, segment, ts))
        j += run
        p = segment[2]
    return (s0, pieces), (r0, r), total


def drawn(contour_list):
    out = []
    for start, segments in contour_list:
        out.append(("moveTo", (start,)))
        for segment in segments:
            out.append(("curveTo", segment))
        out.append(("closePath", ()))
    return out


def centre(contour):
    xs = [p[0] for seg in contour[1] for p in seg]
    ys = [p[1] for seg in contour[1] for p in seg]
    return ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)


def made_compatible(a, b):
    """The two outlines drawn with the same points, contour for contour and
    segment for segment, or None when they cannot be."""
    ca, cb = contours(a), contours(b)
    if len(ca) != len(cb):
        return None
    # Pair each contour with the nearest one of the other outline.
    left = list(range(len(cb)))
    pairs = []
    for contour in ca:
        here = centre(contour)
        k = min(left, key=lambda i: distance(here, centre(cb[i])))
        left.remove(k)
        pairs.append((contour, cb[k]))
    out_a, out_b = [], []
    for x, y in pairs:
        if len(x[1]) <= len(y[1]):
            found = align(x, y)
            if found is None:
                return None
            out_a.append(found[0])
            out_b.append(found[1])
        else:
            found = align(y, x)
            if found is None:
                return None
            out_b.append(found[0])
            out_a.append(found[1])
    return drawn(out_a), drawn(out_b)


def redraw(font, outlines):
    cff = font["CFF "].cff
    top = cff.topDictIndex[0]
    private = top.Private
    for name, value in outlines.items():
        pen = T2CharStringPen(font["hmtx"][name][0], None)
        for op, args in value:
            getattr(pen, op)(*args)
        charstring = pen.getCharString(private=private, globalSubrs=cff.GlobalSubrs, optimize=False)
        top.CharStrings[name] = charstring
    for attr in ("StemSnapH", "StemSnapV"):
        private.rawDict.pop(attr, None)


def compatible(lower, upper):
    order = lower.getGlyphOrder()
    if order != upper.getGlyphOrder():
        raise SystemExit("middle-weight: the two faces have different glyph sets")
    low_set, up_set = lower.getGlyphSet(), upper.getGlyphSet()
    low_out, up_out = {}, {}
    for name in order:
        found = made_compatible(recorded(low_set, name), recorded(up_set, name))
        if found is None:
            raise SystemExit(f"middle-weight: {name} is drawn differently in the two faces")
        low_out[name], up_out[name] = found
    redraw(lower, low_out)
    redraw(upper, up_out)


def rename(font, family, style, weight_class):
    full = f"{family} {style}"
    postscript = f"{family.replace(' ', '')}-{style}"
    version = font["name"].getDebugName(5) or ""
    names = {
        1: full,
        2: "Regular",
        3: f"{version.split(' ')[-1]};{postscript};between weights",
        4: full,
        6: postscript,
        16: family,
        17: style,
    }
    table = font["name"]
    for record in list(table.names):
        if record.nameID in names or record.nameID in (21, 22, 25):
            table.removeNames(nameID=record.nameID)
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)
    font["OS/2"].usWeightClass = weight_class
    font["OS/2"].fsSelection = (font["OS/2"].fsSelection & ~0b1100001) | 0b1000000  # REGULAR
    font["head"].macStyle = 0
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        top.FullName = full
        top.FamilyName = family


def as_cff(middle, template_path):
    """The instance (a CFF2 font) written as a CFF font like the template,
    the lower face as it came, whose tables it keeps for what does not vary."""
    font = TTFont(template_path, recalcTimestamp=False)
    glyphs = middle.getGlyphSet()
    outlines = {name: recorded(glyphs, name) for name in font.getGlyphOrder()}
    for table in ("hmtx", "hhea", "OS/2", "GDEF", "GPOS", "GSUB", "name", "post"):
        if table in middle:
            font[table] = middle[table]
    if "DSIG" in font:
        del font["DSIG"]
    redraw(font, outlines)
    return font


def main(lower_path, upper_path, out_path, style, weight_class):
    lower, upper = TTFont(lower_path), TTFont(upper_path)
    compatible(lower, upper)
    family = lower["name"].getDebugName(16) or lower["name"].getDebugName(1)
    doc = DesignSpaceDocument()
    axis = AxisDescriptor()
    axis.tag, axis.name = "wght", "Weight"
    axis.minimum, axis.default, axis.maximum = 0, 0, 1
    doc.addAxis(axis)
    for position, font in ((0, lower), (1, upper)):
        source = SourceDescriptor()
        source.font = font
        source.location = {"Weight": position}
        doc.addSource(source)
    variable, _, _ = varLib.build(doc, exclude=["DSIG"], optimize=False)
    middle = as_cff(mutator.instantiateVariableFont(variable, {"wght": 0.5}), lower_path)
    rename(middle, family, style, int(weight_class))
    middle.save(out_path)
    print(f"{out_path}: {style} halfway between {lower_path} and {upper_path}")


if __name__ == "__main__":
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
