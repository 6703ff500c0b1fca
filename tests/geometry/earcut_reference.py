"""Debian's mapbox_earcut on the polygons a file lists: prints each one's triangle count and area.

The file holds polygons one after another: a line with the number of loops, then each loop as a
line with its number of points and a line "x y" a point; the outline first, then the holes.
"""
import sys

import mapbox_earcut
import numpy as np


def polygons(lines):
    at = 0
    while at < len(lines):
        loops = int(lines[at])
        at += 1
        points, ends = [], []
        for _ in range(loops):
            count = int(lines[at])
            at += 1
            points += [list(map(float, line.split())) for line in lines[at:at + count]]
            at += count
            ends.append(len(points))
        yield np.array(points, dtype=np.float64), np.array(ends, dtype=np.uint32)


def main():
    with open(sys.argv[1]) as listed:
        lines = [line for line in listed.read().splitlines() if line.strip()]
    for points, ends in polygons(lines):
        triangles = mapbox_earcut.triangulate_float64(points, ends).reshape(-1, 3)
        a, b, c = (points[triangles[:, i]] for i in range(3))
        area = np.sum(np.cross(b - a, c - a)) / 2
        print(len(triangles), repr(float(area)))


main()
