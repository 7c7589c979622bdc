#!/usr/bin/env python3
"""Renders the four display models with the game itself, once on black and once on white, and recovers each
picture's alpha from the difference: assets/prefabs/menus/pictures/{bike,vespa,ghostrider,batman}.png.
Needs the stuntline binary (with the menus components registered) as argv[1]."""
import json, os, subprocess, sys
sys.path.insert(0, os.path.dirname(__file__))
import pngio

BIN = sys.argv[1]
ASSETS = "/tmp/photo-assets"
ROOT = os.environ.get("STUNTLINE_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "prefabs", "menus", "pictures")
KEYS = ["bike", "vespa", "ghostrider", "batman"]
os.makedirs(OUT, exist_ok=True)
# A private assets folder: the real prefabs, and photo scenes of its own.
os.makedirs(os.path.join(ASSETS, "scenes"), exist_ok=True)
for d in ("prefabs", "models", "music", "sounds", "video"):
    link = os.path.join(ASSETS, d)
    if not os.path.lexists(link):
        os.symlink(os.path.join(ROOT, "assets", d), link)

def scene(key, bg):
    return {"format": 1, "name": "Photo", "objects": [
        {"name": "Cam", "position": [0, 3.2, -22], "rotation": [6, 0, 0],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 7.0, "clearFlags": "SolidColor",
                                                       "backgroundColor": bg, "renderPostProcessing": False}}]},
        {"name": "Sun", "rotation": [38, 35, 0],
         "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.25, "shadows": False}}]},
        {"name": "Fill", "rotation": [20, -140, 0],
         "components": [{"type": "Light", "fields": {"type": "Point", "intensity": 0}}]},
        {"prefab": "prefabs/menus/display_%s.json" % key, "position": [0, 0, 0], "rotation": [0, 76, 0],
         "components": [{"type": "Animator", "enabled": False}]},
    ]}

files = []
for key in KEYS:
    for bg in ("black", "white"):
        name = "photo_%s_%s.json" % (key, bg)
        json.dump(scene(key, [0, 0, 0] if bg == "black" else [1, 1, 1]), open(os.path.join(ASSETS, "scenes", name), "w"))
        files.append(name)
json.dump({"format": 1, "layers": ["Default"], "scenes": files}, open(os.path.join(ASSETS, "scenes", "build.json"), "w"))

env = dict(os.environ, STUNTLINE_ASSETS=ASSETS)
for i, name in enumerate(files):
    shot = "/tmp/photo-%d.png" % i
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", BIN, "--data-dir", "/tmp/photo-data",
                    "--scene", str(i), "--frames", "20", "--screenshot", shot], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

for k, key in enumerate(KEYS):
    w, h, black = pngio.read("/tmp/photo-%d.png" % (2 * k))
    _, _, white = pngio.read("/tmp/photo-%d.png" % (2 * k + 1))
    bgb = black[2][2]; bgw = white[2][2]
    span = [max(1, bgw[c] - bgb[c]) for c in range(3)]
    alpha = [[0.0] * w for _ in range(h)]
    minx, miny, maxx, maxy = w, h, 0, 0
    for y in range(h):
        for x in range(w):
            pb, pw = black[y][x], white[y][x]
            a = 1.0 - sum((pw[c] - pb[c]) / span[c] for c in range(3)) / 3.0
            a = max(0.0, min(1.0, a))
            alpha[y][x] = a
            if a > 0.02:
                minx, miny, maxx, maxy = min(minx, x), min(miny, y), max(maxx, x), max(maxy, y)
    pad = 6
    minx, miny = max(0, minx - pad), max(0, miny - pad)
    maxx, maxy = min(w - 1, maxx + pad), min(h - 1, maxy + pad)
    # Halve the size with a 2 x 2 box filter in premultiplied colour.
    ow, oh = (maxx - minx + 1) // 2, (maxy - miny + 1) // 2
    rgba = []
    for oy in range(oh):
        for ox in range(ow):
            acc = [0.0, 0.0, 0.0]; asum = 0.0
            for dy in (0, 1):
                for dx in (0, 1):
                    x, y = minx + 2 * ox + dx, miny + 2 * oy + dy
                    a = alpha[y][x]
                    pb = black[y][x]
                    for c in range(3):
                        acc[c] += pb[c] - bgb[c] * (1 - a)
                    asum += a
            a = asum / 4.0
            if a <= 0.0:
                rgba += [0, 0, 0, 0]
                continue
            col = [max(0, min(255, int(round(acc[c] / 4.0 / a)))) for c in range(3)]
            rgba += col + [int(round(a * 255))]
    pngio.write(os.path.join(OUT, key + ".png"), ow, oh, rgba)
    print(key, ow, oh)
