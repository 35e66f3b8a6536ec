#!/usr/bin/env python3
"""Compares the library's values (printed by the program named by the first
argument) with python3-colormath (companding, XYZ, L*a*b*), colorsys (HSL,
HSV) and python3-colour's colour names."""
import colorsys
import subprocess
import sys

import colour
from colormath.color_conversions import convert_color
from colormath.color_objects import LabColor, XYZColor, sRGBColor

out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
failures = []


def near(what, got, want, tol):
    if abs(got - want) > tol:
        failures.append(f"{what}: got {got!r}, want {want!r}")


red = convert_color(sRGBColor(1, 0, 0), XYZColor, target_illuminant="d65").xyz_x
shared = 0
for line in out.splitlines():
    f = line.split()
    if f[0] == "compand":
        v, lin, enc = map(float, f[1:])
        # The red channel alone: X over the X of full red is the linear value.
        near(f"linear of {v}", lin, convert_color(sRGBColor(v, 0, 0), XYZColor, target_illuminant="d65").xyz_x / red, 1e-12)
        # colormath's own matrices are rounded and not inverse to each other,
        # so the encoding is checked through its decoding of it.
        decoded = convert_color(sRGBColor(enc, 0, 0), XYZColor, target_illuminant="d65").xyz_x / red
        near(f"encoded of {v}", decoded, v, 1e-12)
    elif f[0] == "grid":
        r, g, b = map(float, f[1:4])
        x, y, z = map(float, f[5:8])
        l, a, bb = map(float, f[9:12])
        h1, s1, l1 = map(float, f[13:16])
        h2, s2, v2 = map(float, f[17:20])
        back = list(map(float, f[21:27]))
        want = convert_color(sRGBColor(r, g, b), XYZColor, target_illuminant="d65")
        for name, got_v, want_v in zip("XYZ", (x, y, z), want.get_value_tuple()):
            near(f"{name} of {r} {g} {b}", got_v, want_v, 1e-3)
        # Its matrix and white are rounded to a few digits: L*a*b*, on a scale
        # of 100, agree to 0.02.
        lab = convert_color(want, LabColor)
        for name, got_v, want_v in zip(("L", "a", "b"), (l, a, bb), lab.get_value_tuple()):
            near(f"{name} of {r} {g} {b}", got_v, want_v, 2e-2)
        ch, cl, cs = colorsys.rgb_to_hls(r, g, b)
        near(f"hue of {r} {g} {b}", h1 / 360, ch, 1e-12)
        near(f"HSL saturation of {r} {g} {b}", s1, cs, 1e-12)
        near(f"lightness of {r} {g} {b}", l1, cl, 1e-12)
        vh, vs, vv = colorsys.rgb_to_hsv(r, g, b)
        near(f"HSV hue of {r} {g} {b}", h2 / 360, vh, 1e-12)
        near(f"HSV saturation of {r} {g} {b}", s2, vs, 1e-12)
        near(f"value of {r} {g} {b}", v2, vv, 1e-12)
        for got_v, want_v in zip(back, (r, g, b, r, g, b)):
            near(f"HSL/HSV round trip of {r} {g} {b}", got_v, want_v, 1e-12)
    elif f[0] == "name":
        name, bytes_ = f[1], tuple(map(int, f[2:5]))
        if name in colour.COLOR_NAME_TO_RGB:
            shared += 1
            if colour.COLOR_NAME_TO_RGB[name] != bytes_:
                failures.append(f"{name}: {bytes_} against {colour.COLOR_NAME_TO_RGB[name]}")
if shared < 146:
    failures.append(f"only {shared} keywords shared with python3-colour")
if failures:
    print("\n".join(failures[:40]))
    print(f"{len(failures)} differences")
    sys.exit(1)
print(f"oracle agrees ({shared} shared colour names)")
