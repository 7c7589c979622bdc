"""The four machines, drawn in the chassis frame (origin at the chassis body, x forward, y up, z towards the
camera). Each returns its pieces: chassis (frame, tank, seat, engine, exhaust, lights, bars and pegs with the
grips and pegs where the rider's hands and feet are held), fork (what moves with the front suspension),
swingarm (what moves with the rear) and an optional glow piece drawn with extra emission."""
import math

from mathutils import Vector

from shapes import Piece, material

CHROME = material("chrome", (0.8, 0.82, 0.85), roughness=0.1, metallic=1.0)
ALLOY = material("alloy", (0.55, 0.56, 0.58), roughness=0.35, metallic=1.0)
BLACK = material("black", (0.03, 0.03, 0.035), roughness=0.6)
DARK = material("dark", (0.12, 0.12, 0.13), roughness=0.5)
# Lamp lenses and tail lamps are plain bright colours: the HeadLight object's own glowing bulb sits in the lens.
LAMP = material("lamp", (1.0, 0.97, 0.85))
TAIL = material("taillight", (0.9, 0.04, 0.02))


def V(x, y, z=0.0):
    return Vector((x, y, z))


def lerp(a, b, t):
    return a.lerp(b, t)


def both(z):
    return (-z, z)


def fork_legs(chassis, fork, g, top, z, stanchion, slider, r_st=0.022, r_sl=0.03):
    """Telescopic legs from the axle to the top clamp: the sliders move with the fork body, the stanchions
    stay with the chassis, so the suspension's travel shows as the legs sliding into each other."""
    axle = g.FA
    for s in both(z):
        lo, hi = V(axle.x, axle.y, s), V(top.x, top.y, s)
        fork.tube(lo, lerp(lo, hi, 0.55), r_sl, slider, 8)
        fork.ball(lo, (0.03, 0.03, 0.02), slider, 6, 3)
        chassis.tube(lerp(lo, hi, 0.42), hi, r_st, stanchion, 8)
    fork.tube(V(axle.x, axle.y, -z), V(axle.x, axle.y, z), 0.012, ALLOY, 6)
    # Caliper on the camera side, on the disc.
    fork.box((axle.x - 0.09, axle.y + 0.05, z - 0.02), (0.05, 0.07, 0.03), DARK, rot_z=30)


def clamps(chassis, top, z, mat, drop=0.2):
    for y in (0.0, -drop):
        chassis.box((top.x + 0.01 - y * 0.25, top.y + y, 0), (0.07, 0.03, 2 * z + 0.06), mat)


def bars(chassis, g, ends, mat, grip=BLACK, radius=0.013):
    """Handlebar along the given points (one side, mirrored); the grips end on the hand joints."""
    for s in (-1, 1):
        pts = [V(p[0], p[1], s * p[2]) for p in ends]
        chassis.path(pts, radius, mat, 6)
        chassis.tube(V(g.G.x, g.G.y, s * (g.gz - 0.05)), V(g.G.x, g.G.y, s * (g.gz + 0.05)), 0.02, grip, 8)


def pegs(chassis, g, mat=ALLOY, mount=None):
    for s in both(1):
        chassis.tube(V(g.P.x, g.P.y - 0.06, s * (g.pz - 0.06)), V(g.P.x, g.P.y - 0.06, s * (g.pz + 0.06)), 0.016, mat, 6)
        if mount is not None:
            chassis.tube(V(g.P.x, g.P.y - 0.06, s * (g.pz - 0.06)), V(mount.x, mount.y, s * 0.07), 0.014, mat, 6)


def swing(arm, g, pivot, mat, z=0.085, depth=0.03):
    for s in both(z):
        a, b = V(pivot.x, pivot.y, s), V(g.RA.x, g.RA.y, s)
        arm.hull([a + V(0, depth, 0), a - V(0, depth, 0), b + V(0, depth * 0.7, 0), b - V(0, depth * 0.7, 0),
                  a + V(0, 0, 0.015), b + V(0, 0, 0.012)], mat)
    arm.tube(V(g.RA.x, g.RA.y, -z), V(g.RA.x, g.RA.y, z), 0.014, ALLOY, 6)
    arm.tube(V(pivot.x, pivot.y, -z), V(pivot.x, pivot.y, z), 0.025, ALLOY, 8)


def chain(arm, g, front, mat=DARK, z=0.1):
    for dy in (0.075, -0.075):
        arm.tube(V(front.x, front.y + dy * 0.5, z), V(g.RA.x, g.RA.y + dy, z), 0.008, mat, 4, caps=False)
    arm.disc(V(g.RA.x, g.RA.y, z), 0.08, 0.008, ALLOY, 14)


def shock(chassis, top, bottom, spring, z=0.0, turns=6, radius=0.032):
    chassis.tube(top, bottom, 0.012, CHROME, 6)
    chassis.tube(top, lerp(top, bottom, 0.45), 0.022, DARK, 8)
    chassis.spring(lerp(top, bottom, 0.1), lerp(top, bottom, 0.9), radius, 0.008, spring, turns)


def moto_x(g):
    """The all-rounder: a red motocross machine, high fenders, long flat seat, upswept silencer."""
    red = material("mx_red", (0.62, 0.05, 0.04), roughness=0.3)
    white = material("mx_white", (0.85, 0.85, 0.86), roughness=0.4)
    gold = material("mx_gold", (0.75, 0.5, 0.1), roughness=0.25, metallic=1.0)
    c, f, a = Piece("bike_chassis"), Piece("bike_fork"), Piece("bike_swingarm")
    top = V(0.44, 0.27)
    fork_legs(c, f, g, top, 0.085, CHROME, gold)
    clamps(c, top, 0.085, ALLOY)
    bars(c, g, [(0.43, 0.3, 0.0), (0.42, 0.34, 0.1), (g.G.x, g.G.y, g.gz - 0.04)], ALLOY)
    # Frame: spine from the head to the swingarm pivot, cradle under the engine, subframe under the seat.
    head, pivot = V(0.47, 0.12), V(-0.12, -0.24)
    for s in both(0.07):
        c.path([V(head.x, head.y + 0.06, s * 0.5), V(0.2, 0.07, s), V(-0.1, 0.02, s), pivot + V(0, 0, s)], 0.022, ALLOY)
        c.path([V(head.x, head.y, s * 0.5), V(0.33, -0.25, s), V(0.12, -0.33, s), V(-0.1, -0.3, s), pivot + V(0, 0, s)],
               0.018, BLACK)
        c.path([V(-0.1, 0.04, s), V(-0.55, 0.12, s * 0.8)], 0.014, ALLOY)
    c.tube(V(0.47, 0.02), V(0.45, 0.24), 0.04, BLACK, 8)
    # Engine: crankcase, finned cylinder leaning forward, clutch cover on the camera side.
    c.hull([V(0.2, -0.1, -0.09), V(0.2, -0.1, 0.09), V(0.25, -0.28, -0.09), V(0.25, -0.28, 0.09),
            V(-0.08, -0.3, -0.1), V(-0.08, -0.3, 0.1), V(-0.1, -0.12, -0.1), V(-0.1, -0.12, 0.1)], DARK)
    for i in range(4):
        c.box((0.13 + i * 0.012, -0.06 + i * 0.035, 0), (0.17 - i * 0.015, 0.018, 0.16), ALLOY, rot_z=-20)
    c.disc(V(0.04, -0.2, 0.1), 0.08, 0.03, ALLOY, 12)
    # Tank and radiator shrouds, seat, side plates, rear fender.
    c.hull([V(0.42, 0.24, -0.1), V(0.42, 0.24, 0.1), V(0.05, 0.19, -0.12), V(0.05, 0.19, 0.12),
            V(0.38, 0.07, -0.1), V(0.38, 0.07, 0.1), V(0.05, 0.05, -0.12), V(0.05, 0.05, 0.12)], red, smooth=True)
    for s in both(1):
        c.hull([V(0.44, 0.2, s * 0.11), V(0.2, 0.17, s * 0.14), V(0.38, -0.08, s * 0.13), V(0.22, -0.06, s * 0.15),
                V(0.44, 0.2, s * 0.08), V(0.38, -0.08, s * 0.09)], red)
    c.hull([V(0.12, 0.2, -0.1), V(0.12, 0.2, 0.1), V(-0.58, 0.16, -0.09), V(-0.58, 0.16, 0.09),
            V(0.1, 0.14, -0.1), V(0.1, 0.14, 0.1), V(-0.56, 0.1, -0.08), V(-0.56, 0.1, 0.08)], BLACK, smooth=True)
    for s in both(1):
        c.hull([V(-0.18, 0.13, s * 0.1), V(-0.5, 0.12, s * 0.09), V(-0.2, -0.06, s * 0.1), V(-0.42, 0.0, s * 0.09),
                V(-0.2, -0.06, s * 0.07), V(-0.5, 0.12, s * 0.06)], white)
    c.hull([V(-0.45, 0.11, -0.07), V(-0.45, 0.11, 0.07), V(-0.95, 0.22, -0.06), V(-0.95, 0.22, 0.06),
            V(-0.45, 0.08, -0.07), V(-0.45, 0.08, 0.07), V(-0.93, 0.19, -0.05), V(-0.93, 0.19, 0.05)], red)
    c.box((-0.9, 0.18, 0), (0.04, 0.03, 0.06), TAIL)
    # Front number plate round the headlamp.
    c.hull([V(0.5, 0.25, -0.1), V(0.5, 0.25, 0.1), V(0.56, 0.0, -0.09), V(0.56, 0.0, 0.09),
            V(0.53, 0.25, 0.0), V(0.59, 0.0, 0.0)], white)
    # Exhaust: header round the front of the engine, silencer up under the seat on the camera side.
    c.path([V(0.22, -0.04, 0.05), V(0.3, -0.18, 0.1), V(0.2, -0.3, 0.13), V(-0.05, -0.26, 0.14),
            V(-0.25, -0.08, 0.14)], 0.024, CHROME)
    c.tube(V(-0.22, -0.1, 0.14), V(-0.68, 0.1, 0.13), 0.045, ALLOY, 10)
    c.tube(V(-0.68, 0.1, 0.13), V(-0.72, 0.115, 0.13), 0.03, BLACK, 8)
    pegs(c, g, ALLOY, mount=V(-0.02, -0.22))
    shock(c, V(-0.12, 0.04, 0), V(-0.24, -0.26, 0), material("mx_spring", (0.9, 0.6, 0.05), roughness=0.3))
    # Fork side: the high front fender and the fork guards.
    f.hull([V(0.44, -0.0, -0.06), V(0.44, -0.0, 0.06), V(0.92, -0.04, -0.05), V(0.92, -0.04, 0.05),
            V(0.5, -0.04, 0), V(0.88, -0.07, 0), V(0.6, 0.01, 0)], red)
    # Swingarm: alloy arms, chain and sprocket.
    swing(a, g, pivot, ALLOY)
    chain(a, g, V(0.0, -0.22))
    return c, f, a, None


def scooter(g):
    """A mint step-through: leg shield, floorboard for the feet, round rear cowl, lamp on the headset."""
    mint = material("scooter_mint", (0.45, 0.78, 0.7), roughness=0.15)
    cream = material("scooter_cream", (0.9, 0.86, 0.74), roughness=0.5)
    brown = material("scooter_seat", (0.24, 0.12, 0.06), roughness=0.6)
    c, f, a = Piece("vespa_chassis"), Piece("vespa_fork"), Piece("vespa_swingarm")
    floor = g.P.y - 0.045
    # Leg shield in two panels so it curves, floorboard with rubber strips.
    c.hull([V(0.34, floor - 0.02, -0.2), V(0.34, floor - 0.02, 0.2), V(0.4, 0.02, -0.17), V(0.4, 0.02, 0.17),
            V(0.38, floor - 0.02, -0.2), V(0.44, 0.02, 0.0), V(0.29, floor, 0.18), V(0.29, floor, -0.18)], mint, True)
    c.hull([V(0.4, 0.02, -0.17), V(0.4, 0.02, 0.17), V(0.42, 0.26, -0.1), V(0.42, 0.26, 0.1), V(0.44, 0.02, 0.0),
            V(0.46, 0.26, 0.0), V(0.37, 0.05, 0.15), V(0.37, 0.05, -0.15)], mint, True)
    c.hull([V(0.34, floor, -0.21), V(0.34, floor, 0.21), V(-0.14, floor, -0.21), V(-0.14, floor, 0.21),
            V(0.32, floor - 0.06, -0.18), V(0.32, floor - 0.06, 0.18), V(-0.14, floor - 0.08, -0.18),
            V(-0.14, floor - 0.08, 0.18)], mint)
    for i in range(3):
        c.box((0.1, floor + 0.004, -0.16 + i * 0.16), (0.38, 0.008, 0.03), DARK)
    # Cowl over engine and rear wheel, seat, tail lamp.
    c.ball(V(-0.36, -0.08), (0.34, 0.19, 0.18), mint, 14, 8)
    c.ball(V(-0.36, -0.14, 0.1), (0.26, 0.14, 0.1), mint, 10, 6)
    c.hull([V(-0.12, floor, -0.13), V(-0.12, floor, 0.13), V(-0.06, 0.0, -0.12), V(-0.06, 0.0, 0.12),
            V(-0.2, 0.05, -0.13), V(-0.2, 0.05, 0.13), V(-0.2, floor - 0.06, -0.14), V(-0.2, floor - 0.06, 0.14)], mint)
    c.ball(V(-0.27, 0.11), (0.29, 0.055, 0.13), brown, 12, 6)
    c.ring(V(-0.27, 0.075), 0.15, 0.01, CHROME, 14, 4, axis="Y")
    c.box((-0.68, -0.02, 0), (0.03, 0.05, 0.09), TAIL)
    c.tube(V(-0.62, 0.06, 0), V(-0.45, 0.14, 0), 0.01, CHROME, 6)
    # Steering column inside the shield, headset with lamp and bar cover.
    c.tube(V(0.47, -0.12), V(0.42, 0.3), 0.03, DARK, 8)
    c.ball(V(0.41, 0.33), (0.09, 0.05, 0.13), mint, 12, 6)
    c.disc(V(0.5, 0.33, 0.0), 0.055, 0.03, CHROME, 12)
    c.ball(V(0.515, 0.33), (0.015, 0.045, 0.045), LAMP, 10, 4)
    c.box((0.445, 0.06, 0.0), (0.02, 0.1, 0.04), CHROME)
    bars(c, g, [(0.41, g.G.y, 0.08), (g.G.x, g.G.y, g.gz - 0.04)], mint, grip=cream, radius=0.02)
    # Fork: trailing link with a visible spring and the fender that rides with the wheel.
    link_top = V(0.5, -0.12, 0.05)
    f.tube(link_top, V(g.FA.x, g.FA.y, 0.05), 0.022, DARK, 8)
    f.spring(V(g.FA.x - 0.02, g.FA.y + 0.06, 0.07), V(0.47, -0.14, 0.07), 0.025, 0.007, CHROME, 5)
    f.disc(V(g.FA.x, g.FA.y, 0.06), 0.05, 0.03, ALLOY, 10)
    f.hull([V(0.38, g.FA.y + g.r + 0.05, -0.07), V(0.38, g.FA.y + g.r + 0.05, 0.07), V(0.7, g.FA.y + g.r - 0.02, -0.06),
            V(0.7, g.FA.y + g.r - 0.02, 0.06), V(0.5, g.FA.y + g.r + 0.09, 0), V(0.74, g.FA.y + 0.12, 0),
            V(0.36, g.FA.y + g.r - 0.05, 0)], mint, True)
    # Rear: engine case and silencer swing with the wheel.
    a.hull([V(-0.12, -0.3, -0.03), V(-0.12, -0.3, 0.13), V(g.RA.x, g.RA.y + 0.06, 0.04), V(g.RA.x, g.RA.y + 0.06, 0.12),
            V(g.RA.x, g.RA.y - 0.06, 0.04), V(g.RA.x, g.RA.y - 0.06, 0.12), V(-0.2, -0.42, 0.0), V(-0.2, -0.42, 0.12)], ALLOY)
    a.tube(V(-0.3, -0.45, -0.1), V(-0.62, -0.38, -0.1), 0.045, DARK, 10)
    a.tube(V(g.RA.x, g.RA.y, -0.1), V(g.RA.x, g.RA.y, 0.12), 0.015, ALLOY, 6)
    return c, f, a, None


def chopper(g):
    """Long and low: raked fork, pull-back bars, teardrop tank with flames, V-twin, drag pipes, sissy bar."""
    black = material("chopper_black", (0.02, 0.02, 0.025), roughness=0.1)
    flame = material("chopper_flame", (1.0, 0.42, 0.04), emission=(1.0, 0.35, 0.02))
    leather = material("chopper_leather", (0.22, 0.1, 0.05), roughness=0.7)
    c, f, a, glow = Piece("ghostrider_chassis"), Piece("ghostrider_fork"), Piece("ghostrider_swingarm"), \
        Piece("ghostrider_flames")
    top = V(0.52, 0.2)
    fork_legs(c, f, g, top, 0.075, CHROME, CHROME, r_st=0.02, r_sl=0.026)
    clamps(c, top, 0.075, CHROME, drop=0.12)
    bars(c, g, [(0.52, 0.22, 0.06), (0.52, 0.42, 0.08), (0.46, 0.44, 0.18), (g.G.x + 0.03, g.G.y, g.gz - 0.04)], CHROME)
    head = V(0.5, 0.12)
    for s in both(0.06):
        c.path([V(head.x, head.y, s * 0.4), V(0.1, 0.08, s * 0.6), V(-0.3, 0.06, s), V(-0.7, -0.12, s * 1.3), g.RA + V(0, 0, s * 1.3)],
               0.02, black)
        c.path([V(head.x, head.y - 0.05, s * 0.4), V(0.3, -0.33, s), V(-0.25, -0.33, s), V(-0.4, -0.2, s),
                g.RA + V(0, 0, s * 1.3)], 0.02, black)
    c.tube(V(0.49, -0.02), V(0.53, 0.22), 0.035, black, 8)
    c.ball(V(0.18, 0.16), (0.24, 0.1, 0.12), black, 14, 8)
    c.hull([V(-0.05, 0.14, -0.12), V(-0.05, 0.14, 0.12), V(-0.42, 0.12, -0.12), V(-0.42, 0.12, 0.12),
            V(-0.5, 0.2, -0.1), V(-0.5, 0.2, 0.1), V(-0.05, 0.08, -0.1), V(-0.05, 0.08, 0.1), V(-0.45, 0.08, -0.1),
            V(-0.45, 0.08, 0.1)], leather, True)
    # V-twin: two finned cylinders, crankcase, primary cover on the camera side.
    c.ball(V(0.05, -0.24), (0.16, 0.1, 0.1), CHROME, 12, 6)
    for lean in (-1, 1):
        base = V(0.05 + lean * 0.04, -0.17)
        tip = base + V(lean * 0.1, 0.24)
        c.tube(base, tip, 0.055, black, 8)
        for i in range(2):
            c.ring(lerp(base, tip, 0.35 + i * 0.3), 0.055, 0.012, CHROME, 8, 3, axis=tip - base)
        c.disc(tip, 0.06, 0.03, CHROME, 10)
    c.disc(V(-0.12, -0.26, 0.11), 0.1, 0.03, CHROME, 14)
    # Drag pipes on the camera side, long rear fender, sissy bar, headlamp bucket.
    for i, y in enumerate((-0.02, -0.1)):
        c.path([V(0.15 - i * 0.1, y + 0.06, 0.08), V(0.1 - i * 0.1, y - 0.1, 0.15), V(-0.2, y - 0.2, 0.16),
                V(-0.85, y - 0.12, 0.16)], 0.022, CHROME)
    for k in range(5):
        t0, t1 = math.radians(20 + k * 28), math.radians(20 + (k + 1) * 28)
        rr = g.r + 0.05
        p0 = V(g.RA.x + rr * math.cos(t0) * -1, g.RA.y + rr * math.sin(t0))
        p1 = V(g.RA.x + rr * math.cos(t1) * -1, g.RA.y + rr * math.sin(t1))
        q0 = V(g.RA.x - (rr + 0.05) * math.cos(t0), g.RA.y + (rr + 0.05) * math.sin(t0))
        q1 = V(g.RA.x - (rr + 0.05) * math.cos(t1), g.RA.y + (rr + 0.05) * math.sin(t1))
        c.hull([p0 + V(0, 0, -0.1), p0 + V(0, 0, 0.1), p1 + V(0, 0, -0.1), p1 + V(0, 0, 0.1),
                q0 + V(0, 0, -0.08), q0 + V(0, 0, 0.08), q1 + V(0, 0, -0.08), q1 + V(0, 0, 0.08)], black, True)
    c.path([V(-0.42, 0.1, 0.08), V(-0.55, 0.5, 0.07), V(-0.55, 0.5, -0.07), V(-0.42, 0.1, -0.08)], 0.014, CHROME)
    c.ball(V(0.6, 0.16), (0.08, 0.08, 0.08), CHROME, 12, 6)
    c.box((-0.96, -0.02, 0), (0.03, 0.03, 0.07), TAIL)
    pegs(c, g, CHROME, mount=V(0.15, -0.3))
    # Flames painted on the tank and round the rims: drawn glowing.
    for s in both(0.115):
        glow.hull([V(0.35, 0.14, s), V(0.0, 0.18, s), V(0.05, 0.1, s), V(0.28, 0.12, s * 1.02), V(0.1, 0.22, s * 0.7),
                   V(0.3, 0.19, s * 0.8)], flame)
    a.tube(V(g.RA.x, g.RA.y, -0.1), V(g.RA.x, g.RA.y, 0.1), 0.016, CHROME, 6)
    chain(a, g, V(-0.12, -0.26), CHROME, z=0.11)
    return c, f, a, glow


def armoured(g):
    """Heavy and angular: faceted armour, a wedge nose with slit lamps, tail fins, wide cast wheels."""
    gun = material("armour_gunmetal", (0.12, 0.13, 0.15), roughness=0.35, metallic=0.6)
    plate = material("armour_dark", (0.05, 0.05, 0.06), roughness=0.5)
    yellow = material("armour_yellow", (0.95, 0.75, 0.08), emission=(0.9, 0.6, 0.05))
    c, f, a, glow = Piece("batman_chassis"), Piece("batman_fork"), Piece("batman_swingarm"), Piece("batman_glow")
    top = V(0.45, 0.25)
    fork_legs(c, f, g, top, 0.1, plate, material("armour_gold", (0.7, 0.55, 0.1), roughness=0.3, metallic=1.0),
              r_st=0.028, r_sl=0.038)
    clamps(c, top, 0.1, plate)
    bars(c, g, [(0.45, 0.3, 0.0), (0.42, g.G.y, 0.1), (g.G.x, g.G.y, g.gz - 0.04)], plate)
    # Armour: nose wedge, tank, belly pan, tail with fins.
    c.hull([V(0.74, 0.06, -0.08), V(0.74, 0.06, 0.08), V(0.5, 0.3, -0.14), V(0.5, 0.3, 0.14), V(0.55, -0.12, -0.17),
            V(0.55, -0.12, 0.17), V(0.3, 0.26, -0.18), V(0.3, 0.26, 0.18), V(0.32, -0.15, -0.2), V(0.32, -0.15, 0.2)], gun)
    c.hull([V(0.45, 0.32, -0.1), V(0.45, 0.32, 0.1), V(0.38, 0.42, -0.07), V(0.38, 0.42, 0.07),
            V(0.52, 0.28, 0)], material("armour_screen", (0.05, 0.07, 0.1), roughness=0.05))
    c.hull([V(0.32, 0.27, -0.17), V(0.32, 0.27, 0.17), V(0.02, 0.21, -0.17), V(0.02, 0.21, 0.17),
            V(0.34, -0.1, -0.2), V(0.34, -0.1, 0.2), V(0.0, -0.05, -0.18), V(0.0, -0.05, 0.18)], gun)
    c.hull([V(0.36, -0.14, -0.16), V(0.36, -0.14, 0.16), V(-0.12, -0.3, -0.15), V(-0.12, -0.3, 0.15),
            V(0.2, -0.32, -0.12), V(0.2, -0.32, 0.12), V(0.0, -0.05, -0.15), V(0.0, -0.05, 0.15)], plate)
    c.hull([V(0.05, 0.17, -0.12), V(0.05, 0.17, 0.12), V(-0.48, 0.14, -0.11), V(-0.48, 0.14, 0.11),
            V(0.05, 0.1, -0.13), V(0.05, 0.1, 0.13), V(-0.48, 0.08, -0.11), V(-0.48, 0.08, 0.11)], plate, True)
    c.hull([V(-0.3, 0.12, -0.15), V(-0.3, 0.12, 0.15), V(-0.92, 0.26, -0.08), V(-0.92, 0.26, 0.08),
            V(-0.25, -0.15, -0.15), V(-0.25, -0.15, 0.15), V(-0.85, 0.14, -0.07), V(-0.85, 0.14, 0.07)], gun)
    for s in both(1):
        c.hull([V(-0.5, 0.2, s * 0.1), V(-0.9, 0.26, s * 0.08), V(-1.0, 0.46, s * 0.13), V(-0.75, 0.24, s * 0.1),
                V(-0.9, 0.3, s * 0.12)], plate)
    c.box((-0.92, 0.2, 0), (0.03, 0.05, 0.14), TAIL)
    # Twin exhausts under the tail on the camera side, engine block showing below.
    for dy in (0.0, -0.07):
        c.tube(V(-0.2, -0.16 + dy, 0.12), V(-0.82, 0.06 + dy, 0.12), 0.03, DARK, 8)
        c.disc(V(-0.82, 0.06 + dy, 0.12), 0.032, 0.02, CHROME, 8)
    c.box((0.1, -0.2, 0), (0.3, 0.2, 0.2), DARK)
    shock(c, V(-0.15, 0.0, 0), V(-0.3, -0.28, 0), material("armour_spring", (0.95, 0.75, 0.08), roughness=0.3),
          radius=0.036)
    pegs(c, g, DARK, mount=V(0.0, -0.25))
    # Slit lamps and stripes glow yellow.
    for s in both(0.09):
        glow.hull([V(0.68, 0.08, s * 0.6), V(0.6, 0.17, s), V(0.6, 0.13, s * 1.2), V(0.69, 0.05, s * 0.5)], yellow)
        glow.hull([V(0.28, 0.2, s * 2.0), V(-0.85, 0.25, s * 1.0), V(-0.85, 0.22, s * 1.0), V(0.28, 0.16, s * 2.05)],
                  yellow)
    # Fork: a heavy armoured fender; swingarm: boxed arms.
    f.hull([V(0.46, g.FA.y + g.r + 0.04, -0.1), V(0.46, g.FA.y + g.r + 0.04, 0.1), V(0.88, g.FA.y + g.r - 0.06, -0.09),
            V(0.88, g.FA.y + g.r - 0.06, 0.09), V(0.6, g.FA.y + g.r + 0.07, 0)], plate)
    swing(a, g, V(-0.15, -0.26), plate, z=0.1, depth=0.045)
    chain(a, g, V(0.0, -0.24), DARK, z=0.13)
    return c, f, a, glow


STYLES = {"bike": moto_x, "vespa": scooter, "ghostrider": chopper, "batman": armoured}
