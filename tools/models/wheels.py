"""Wheels in the wheel's own frame (axle on z, centre at the origin)."""
import math

from shapes import Piece, material

RUBBER = material("tyre", (0.045, 0.045, 0.05), roughness=0.95)
HUB = material("hub", (0.55, 0.56, 0.58), roughness=0.35, metallic=1.0)
DISC = material("brake_disc", (0.38, 0.38, 0.4), roughness=0.4, metallic=1.0)


def spoked(name, r, rim_mat, spoke_mat, tyre=0.045, width=1.2, spokes=20, disc=True):
    p = Piece(name)
    p.ring((0, 0, 0), r - tyre, tyre, RUBBER, 20, 6, z_scale=width)
    rim = r - 2 * tyre
    p.ring((0, 0, 0), rim, 0.013, rim_mat, 20, 3, z_scale=2.2)
    p.disc((0, 0, 0), 0.038, 0.13, HUB, 10)
    for i in range(spokes):
        a = 2 * math.pi * i / spokes
        side = 0.045 if i % 2 else -0.045
        b = a + (0.35 if i % 4 < 2 else -0.35)
        p.tube((0.03 * math.cos(b), 0.03 * math.sin(b), side), (rim * math.cos(a), rim * math.sin(a), side * 0.3),
               0.0045, spoke_mat, 3, caps=False)
    if disc:
        p.disc((0, 0, 0.06), r * 0.36, 0.006, DISC, 16)
    return p


def cast(name, r, rim_mat, tyre=0.05, width=1.3, arms=5, holes=False, disc=True):
    """A cast wheel: arms from hub to rim, or a pressed disc with holes (scooter)."""
    p = Piece(name)
    p.ring((0, 0, 0), r - tyre, tyre, RUBBER, 20, 6, z_scale=width)
    rim = r - 2 * tyre
    p.ring((0, 0, 0), rim, 0.016, rim_mat, 20, 3, z_scale=2.5)
    p.disc((0, 0, 0), 0.05, 0.12, HUB, 10)
    if holes:
        p.disc((0, 0, 0), rim, 0.05, rim_mat, 20)
        for i in range(arms):
            a = 2 * math.pi * i / arms
            p.disc((rim * 0.6 * math.cos(a), rim * 0.6 * math.sin(a), 0.022), rim * 0.2, 0.01, RUBBER, 8)
        p.disc((0, 0, 0.03), 0.04, 0.02, HUB, 8)
    else:
        for i in range(arms):
            a = 2 * math.pi * i / arms
            c, s = math.cos(a), math.sin(a)
            n = (-s, c)
            w0, w1 = 0.022, 0.012
            pts = []
            for rad, w in ((0.04, w0), (rim, w1)):
                for side in (-1, 1):
                    for z in (-0.02, 0.02):
                        pts.append((rad * c + side * w * n[0], rad * s + side * w * n[1], z))
            p.hull(pts, rim_mat)
    if disc:
        p.disc((0, 0, 0.06), r * 0.42, 0.006, DISC, 16)
    return p
