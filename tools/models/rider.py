"""The rider, one piece per ragdoll body, each in its body's own frame. The suit is white and the helmet
shell white: the prefab tints them with each vehicle's livery. Elbow and ankle sit on the joints between
the bodies, so the pieces stay joined however the ragdoll bends."""
import math

from mathutils import Vector

from shapes import Piece, material

SUIT = material("suit", (1.0, 1.0, 1.0), roughness=0.7)
PANEL = material("suit_panel", (0.32, 0.32, 0.34), roughness=0.6)
TRIM = material("suit_trim", (0.9, 0.9, 0.9), roughness=0.4)
LEATHER = material("glove", (0.035, 0.035, 0.04), roughness=0.6)
SOLE = material("sole", (0.2, 0.2, 0.21), roughness=0.9)
BUCKLE = material("buckle", (0.6, 0.6, 0.62), roughness=0.3, metallic=1.0)
VISOR = material("visor", (0.02, 0.025, 0.04), roughness=0.05)
GOGGLE = material("goggle", (0.9, 0.55, 0.1), roughness=0.1)


def hips():
    p = Piece("rider_hips")
    p.ball((0.0, 0.0, 0.0), (0.15, 0.12, 0.17), SUIT, 10, 6)
    p.ring((0.0, 0.07, 0.0), 0.14, 0.025, LEATHER, 12, 4, axis="Y")
    return p


def torso(neck, waist):
    """neck, waist: the head and hip joints in the torso's frame."""
    p = Piece("rider_torso")
    n, w = Vector(neck), Vector(waist)
    # Rounded sections from the waist up to the shoulders: (height, front, back, half width).
    jacket = []
    for y, front, back, half in ((w.y, 0.1, 0.1, 0.13), (w.y + 0.16, 0.12, 0.12, 0.15),
                                 (n.y - 0.12, 0.12, 0.13, 0.18), (n.y - 0.04, 0.08, 0.1, 0.15),
                                 (n.y, 0.05, 0.06, 0.07)):
        x = w.x + (n.x - w.x) * (y - w.y) / (n.y - w.y)
        for k in range(8):
            a = 2 * math.pi * k / 8
            depth = front if math.cos(a) > 0 else back
            jacket.append((x + depth * math.cos(a), y, half * math.sin(a)))
    p.hull(jacket, SUIT, smooth=True)
    # Chest protector and back hump in the panel colour.
    p.hull([(0.125, w.y + 0.12, -0.12), (0.125, w.y + 0.12, 0.12), (0.135, n.y - 0.08, -0.14),
            (0.135, n.y - 0.08, 0.14), (0.09, w.y + 0.12, 0), (0.09, n.y - 0.08, 0)], PANEL)
    p.hull([(-0.135, w.y + 0.18, -0.11), (-0.135, w.y + 0.18, 0.11), (-0.15, n.y - 0.08, -0.13),
            (-0.15, n.y - 0.08, 0.13), (-0.1, w.y + 0.18, 0), (-0.1, n.y - 0.06, 0)], PANEL)
    p.tube(n - Vector((0, 0.05, 0)), n + Vector((0, 0.02, 0)), 0.055, SUIT, 8)
    return p


def head(style):
    """style 'mx': peaked off-road helmet with goggles; 'road': full face with a dark visor."""
    p = Piece("rider_head_" + style)
    shell = material("helmet_shell", (1.0, 1.0, 1.0), roughness=0.15)
    p.ball((0.0, 0.01, 0.0), (0.16, 0.155, 0.145), shell, 12, 8)
    if style == "mx":
        p.hull([(0.08, 0.13, -0.1), (0.08, 0.13, 0.1), (0.24, 0.08, -0.08), (0.24, 0.08, 0.08),
                (0.2, 0.1, 0), (0.1, 0.11, 0)], shell)
        p.hull([(0.06, -0.06, -0.11), (0.06, -0.06, 0.11), (0.2, -0.13, -0.05), (0.2, -0.13, 0.05),
                (0.14, -0.02, -0.09), (0.14, -0.02, 0.09), (0.04, -0.14, 0)], shell)
        p.box((0.135, 0.03, 0.0), (0.06, 0.07, 0.22), GOGGLE)
        p.ring((0.0, 0.04, 0.0), 0.148, 0.012, LEATHER, 16, 4, z_scale=1.4, axis="Y")
    else:
        p.hull([(0.11, 0.09, -0.11), (0.11, 0.09, 0.11), (0.165, 0.04, -0.1), (0.165, 0.04, 0.1),
                (0.16, -0.04, -0.1), (0.16, -0.04, 0.1), (0.1, -0.06, -0.12), (0.1, -0.06, 0.12)], VISOR)
        p.hull([(0.06, -0.1, -0.12), (0.06, -0.1, 0.12), (0.16, -0.1, -0.07), (0.16, -0.1, 0.07),
                (0.15, -0.05, 0), (0.0, -0.14, 0)], shell)
    return p


def arm(shoulder, elbow):
    """Upper arm from the shoulder joint to the elbow (the joint to the hand)."""
    p = Piece("rider_arm")
    p.tube(shoulder, elbow, 0.055, SUIT, 8, caps=False, radius_b=0.048)
    p.ball(shoulder, (0.07, 0.07, 0.07), SUIT, 8, 5)
    p.ball(elbow, (0.05, 0.05, 0.05), PANEL, 8, 5)
    return p


def hand(elbow):
    """Forearm from the elbow to the grip, and the glove round the grip (the hand's centre)."""
    p = Piece("rider_hand")
    e = Vector(elbow)
    p.tube(e, e * 0.4, 0.046, SUIT, 8, caps=False, radius_b=0.042)
    p.tube(e * 0.45, e * 0.12, 0.052, LEATHER, 8, radius_b=0.044)
    p.ball((0.0, 0.0, 0.0), (0.052, 0.05, 0.055), LEATHER, 8, 5)
    return p


def leg(hip, knee, ankle):
    p = Piece("rider_leg")
    p.tube(hip, knee, 0.078, SUIT, 8, caps=False, radius_b=0.062)
    p.tube(knee, ankle, 0.06, SUIT, 8, caps=False, radius_b=0.05)
    p.ball(hip, (0.078,) * 3, SUIT, 8, 5)
    k = Vector(knee)
    p.ball(k + Vector((0.012, 0.0, 0.0)), (0.068, 0.07, 0.066), PANEL, 8, 5)
    return p


def foot(ankle):
    """The boot: shaft from the ankle joint up the shin, the sole on the peg (the foot's centre)."""
    p = Piece("rider_foot")
    a = Vector(ankle)
    sole = -0.045
    p.hull([(a.x - 0.06, a.y + 0.1, -0.055), (a.x - 0.06, a.y + 0.1, 0.055), (a.x + 0.05, a.y + 0.1, -0.055),
            (a.x + 0.05, a.y + 0.1, 0.055), (-0.05, sole + 0.01, -0.05), (-0.05, sole + 0.01, 0.05),
            (0.19, sole + 0.01, -0.04), (0.19, sole + 0.01, 0.04), (0.16, sole + 0.06, -0.045),
            (0.16, sole + 0.06, 0.045), (a.x - 0.07, a.y - 0.02, -0.05), (a.x - 0.07, a.y - 0.02, 0.05)], LEATHER)
    p.box((0.07, sole + 0.005, 0.0), (0.26, 0.018, 0.095), SOLE)
    p.box((a.x, a.y + 0.04, 0.0), (0.012, 0.02, 0.12), BUCKLE)
    return p
