#!/usr/bin/env python3
"""Writes the built-in tutorial riddles: one compact JSON text per language and
category index, tutorial/<lan>/category<i>.json, from the drawings in
drawings/*.poly and the records in records.tsv. Run from anywhere:
    python3 assets/tutorial/make_tutorial_riddles.py
The output is the same on every run.

A drawing file holds one stroke per line ("#" starts a comment):
    colour C                 the colour of the strokes below: decimal RGB, #RRGGBB or a swatch name
    line x,y x,y ...         a polyline, filled in with points a few units apart
    smooth x,y x,y ...       a smooth curve through the points
    circle x,y r [a0 a1]     a circle, or an arc from a0 to a1 degrees (0 to the right, clockwise)
    ellipse x,y rx,ry
    star x,y r               a five-pointed star
    hatch step x,y x,y ...   the closed outline filled with back-and-forth lines `step` apart
    fill step x,y rx,ry      an ellipse filled the same way
    band step y0 y1 x,y ...  the part of the closed outline between y0 and y1, filled the same way
    dot x,y                  the two points the create section records for a tap
    raw [x,y ...]            exactly these points, none for a stroke without points

Drawings of category index 1 and 2 start every stroke as the create section
does (a point, then the point one unit to its right); those of category index
0 never do, so readers cannot rely on that start."""

import base64
import json
import math
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SPACING = 4.0

SWATCHES = {
    "black": 0x000000, "grey": 0x666666, "silver": 0xCCCCCC, "darkblue": 0x000066,
    "darkgreen": 0x003300, "darkred": 0x660000, "blue": 0x1651D8, "green": 0x009900,
    "red": 0xEE0000, "lightblue": 0x66CCFF, "lightgreen": 0x66CC00, "orange": 0xFF9900,
    "purple": 0x990099, "pink": 0xFF3399, "yellow": 0xFFCC00, "brown": 0x663300,
    "skin": 0xFFA68A, "white": 0xFFFFFF,
}


def point(text):
    x, y = text.split(",")
    return float(x), float(y)


def densify(pts, closed=False):
    if closed and pts:
        pts = pts + [pts[0]]
    out = []
    for i, (x, y) in enumerate(pts):
        if i == 0:
            out.append((x, y))
            continue
        px, py = pts[i - 1]
        n = max(1, int(math.hypot(x - px, y - py) / SPACING))
        for k in range(1, n + 1):
            out.append((px + (x - px) * k / n, py + (y - py) * k / n))
    return out


def catmull(pts):
    if len(pts) < 3:
        return densify(pts)
    ext = [pts[0]] + pts + [pts[-1]]
    out = [pts[0]]
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        n = max(1, int(math.hypot(p2[0] - p1[0], p2[1] - p1[1]) / SPACING))
        for k in range(1, n + 1):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in (0, 1)))
    return out


def arc(cx, cy, r, a0, a1, ry=None):
    ry = r if ry is None else ry
    n = max(8, int(abs(a1 - a0) * math.pi / 180 * max(r, ry) / SPACING))
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]


def hatch(step, outline, top=None, bottom=None):
    """Back-and-forth lines across the inside of a closed outline, top to bottom."""
    ys = [p[1] for p in outline]
    out = []
    top = min(ys) if top is None else max(top, min(ys))
    bottom = max(ys) if bottom is None else min(bottom, max(ys))
    y = top + step / 2
    row = 0
    while y < bottom:
        xs = []
        for i in range(len(outline)):
            (x1, y1), (x2, y2) = outline[i], outline[(i + 1) % len(outline)]
            if (y1 <= y < y2) or (y2 <= y < y1):
                xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
        if len(xs) >= 2:
            a, b = min(xs) + 2, max(xs) - 2
            if b > a:
                seg = [(a, y), (b, y)] if row % 2 == 0 else [(b, y), (a, y)]
                out.extend(densify(seg) if not out else densify([out[-1]] + seg)[1:])
                row += 1
        y += step
    return out


def colour(text):
    text = text.strip()
    if text.lower() in SWATCHES:
        return SWATCHES[text.lower()]
    if text.startswith("#"):
        return int(text[1:], 16)
    return int(text)


def read_drawing(path):
    strokes = []
    c = 0
    with open(path, encoding="ascii") as f:
        for raw_line in f:
            line = raw_line.split("#", 1)[0].split()
            if not line:
                continue
            kind, args = line[0], line[1:]
            if kind == "colour":
                c = colour(args[0])
                continue
            if kind == "line":
                pts, exact = densify([point(a) for a in args]), False
            elif kind == "smooth":
                pts, exact = catmull([point(a) for a in args]), False
            elif kind == "circle":
                x, y = point(args[0])
                r = float(args[1])
                a0, a1 = (float(args[2]), float(args[3])) if len(args) > 3 else (0.0, 360.0)
                pts, exact = arc(x, y, r, a0, a1), False
            elif kind == "ellipse":
                x, y = point(args[0])
                rx, ry = point(args[1])
                pts, exact = arc(x, y, rx, 0, 360, ry), False
            elif kind == "star":
                x, y = point(args[0])
                r = float(args[1])
                tips = [(x + (r if k % 2 == 0 else r * 0.45) * math.cos(math.radians(-90 + 36 * k)),
                         y + (r if k % 2 == 0 else r * 0.45) * math.sin(math.radians(-90 + 36 * k))) for k in range(10)]
                pts, exact = densify(tips, closed=True), False
            elif kind == "hatch":
                pts, exact = hatch(float(args[0]), [point(a) for a in args[1:]]), False
            elif kind == "band":
                pts, exact = hatch(float(args[0]), [point(a) for a in args[3:]], float(args[1]), float(args[2])), False
            elif kind == "fill":
                x, y = point(args[1])
                rx, ry = point(args[2])
                pts, exact = hatch(float(args[0]), arc(x, y, rx, 0, 360, ry)), False
            elif kind == "dot":
                x, y = point(args[0])
                pts, exact = [(x, y), (x + 1, y)], True
            elif kind == "raw":
                pts, exact = [point(a) for a in args], True
            else:
                raise SystemExit(f"{path}: unknown stroke kind {kind}")
            strokes.append((c, pts, exact))
    return strokes


def unit(v):
    return int(math.floor(v + 0.5))


def write_stroke(c, pts, create_start):
    ints = []
    for x, y in pts:
        p = (unit(x), unit(y))
        if not ints or ints[-1] != p:
            ints.append(p)
    if create_start and ints and not (len(ints) >= 2 and ints[1] == (ints[0][0] + 1, ints[0][1])):
        ints = [ints[0], (ints[0][0] + 1, ints[0][1])] + ints[1:]
    if not create_start and len(ints) >= 2 and ints[1] == (ints[0][0] + 1, ints[0][1]):
        ints = [ints[0]] + ints[2:]
    return str(c) + "A" + ":".join(f"{x},{y}" for x, y in ints)


def drawing_string(name, category):
    strokes = read_drawing(os.path.join(HERE, "drawings", name + ".poly"))
    return "B".join(write_stroke(c, pts, category > 0) for c, pts, _ in strokes)


def pack(plain):
    return "ZLIB:" + base64.b64encode(zlib.compress(plain.encode("ascii"), 9)).decode("ascii")


def main():
    rows = []
    with open(os.path.join(HERE, "records.tsv"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                rows.append(line.split())
    drawings = {}
    lists = {}
    for lan, cat, pos, rid, status, sub, name, solution, share in rows:
        cat, pos = int(cat), int(pos)
        key = (name, cat)
        if key not in drawings:
            drawings[key] = drawing_string(name, cat)
        plain = drawings[key]
        record = {"id": rid, "status": status, "subcategory": sub,
                  "drawing": pack(plain) if status == "pending" else plain,
                  "solution": solution, "share": share}
        lists.setdefault((lan, cat), []).append((pos, record))
    for (lan, cat), items in sorted(lists.items()):
        items.sort(key=lambda t: t[0])
        text = json.dumps([r for _, r in items], separators=(",", ":"), ensure_ascii=True)
        folder = os.path.join(HERE, lan)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"category{cat}.json"), "w", encoding="ascii", newline="") as out:
            out.write(text)
    for (name, cat), plain in sorted(drawings.items()):
        strokes = plain.split("B")
        sizes = [len(s.split("A", 1)[1].split(":")) if s.split("A", 1)[1] else 0 for s in strokes]
        print(f"{name:10} cat {cat}: {len(strokes)} strokes, {sum(sizes)} points, "
              f"0/1/2-point strokes {sizes.count(0)}/{sizes.count(1)}/{sizes.count(2)}, {len(plain)} characters")


if __name__ == "__main__":
    main()
