"""The grey detail textures of the level pieces, written as PNG files by tools/make-levels: value noise that
tiles, dirt grain, turf, planks, rock and broad patches."""
import math
import random
import struct
import zlib

TEX = 256


def png(path, rows):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", TEX, TEX, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def noise(cells, seed):
    """Smooth value noise that wraps at the texture's edges, 0..1."""
    rng = random.Random(seed)
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x * cells / TEX, y * cells / TEX
        x0, y0 = int(fx) % cells, int(fy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        tx, ty = fx - int(fx), fy - int(fy)
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        top = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * tx
        bottom = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * tx
        return top + (bottom - top) * ty
    return at


def grey(v):
    g = max(0, min(255, int(v * 255)))
    return (g, g, g)


def texture_grain(seed):
    """Dirt and gravel: blotches, grain and a few pebbles."""
    a, b, c = noise(8, seed), noise(32, seed + 1), noise(128, seed + 2)
    rng = random.Random(seed + 3)
    pebbles = [(rng.uniform(0, TEX), rng.uniform(0, TEX), rng.uniform(1.5, 4), rng.uniform(-0.12, 0.1))
               for _ in range(90)]
    rows = []
    for y in range(TEX):
        row = []
        for x in range(TEX):
            v = 0.84 + 0.1 * (a(x, y) - 0.5) + 0.08 * (b(x, y) - 0.5) + 0.1 * (c(x, y) - 0.5)
            for px, py, r, d in pebbles:
                dx, dy = (x - px + TEX / 2) % TEX - TEX / 2, (y - py + TEX / 2) % TEX - TEX / 2
                if dx * dx + dy * dy < r * r:
                    v += d
            row.append(grey(v))
        rows.append(row)
    return rows


def texture_grass(seed):
    """Turf: patches of lighter and darker grass and a fine speckle of blades."""
    a, b, c = noise(4, seed), noise(16, seed + 1), noise(128, seed + 2)
    rng = random.Random(seed + 3)
    rows = []
    for y in range(TEX):
        row = []
        for x in range(TEX):
            v = 0.86 + 0.1 * (a(x, y) - 0.5) + 0.06 * (b(x, y) - 0.5) + 0.1 * (c(x, y) - 0.5)
            v += rng.uniform(-0.035, 0.035)
            row.append(grey(v))
        rows.append(row)
    return rows


def texture_patches(seed):
    """Far slopes: broad, soft patches only."""
    a, b = noise(4, seed), noise(12, seed + 1)
    return [[grey(0.86 + 0.14 * (a(x, y) - 0.5) + 0.06 * (b(x, y) - 0.5)) for x in range(TEX)] for y in range(TEX)]


def texture_planks(seed):
    """Boards across u (across the track on a top surface, upright on a side), with gaps and grain."""
    rng = random.Random(seed)
    boards = 8
    shade = [rng.uniform(0.78, 0.98) for _ in range(boards)]
    grain = noise(64, seed + 1)
    knots = [(rng.uniform(0, TEX), rng.uniform(0, TEX)) for _ in range(10)]
    rows = []
    width = TEX // boards
    for y in range(TEX):
        row = []
        for x in range(TEX):
            k = x // width
            edge = x % width
            v = shade[k] + 0.1 * (grain((x * 4) % TEX, (y // 4)) - 0.5)
            if edge < 2:
                v *= 0.45
            for kx, ky in knots:
                dx, dy = x - kx, (y - ky) * 0.5
                if dx * dx + dy * dy < 9 and abs(kx // width - k) < 1:
                    v *= 0.7
            if y % (TEX // 2) < 2 and edge > 2:
                v *= 0.7  # board ends
            row.append(grey(v))
        rows.append(row)
    return rows


def texture_rock(seed):
    """Rock faces: large blotches and strata."""
    a, b, c = noise(5, seed), noise(20, seed + 1), noise(80, seed + 2)
    rows = []
    for y in range(TEX):
        row = []
        for x in range(TEX):
            strata = 0.05 * math.sin((y + 18 * a(x, y)) * 2 * math.pi * 6 / TEX)
            v = 0.82 + 0.16 * (a(x, y) - 0.5) + 0.1 * (b(x, y) - 0.5) + 0.08 * (c(x, y) - 0.5) + strata
            row.append(grey(v))
        rows.append(row)
    return rows


def texture_ripples(seed):
    """A water surface seen from the side: long bright streaks of reflected sky broken by small ripples."""
    a, b = noise(8, seed), noise(32, seed + 1)
    rows = []
    for y in range(TEX):
        row = []
        for x in range(TEX):
            wave = math.sin((y + 10 * a(x, y)) * 2 * math.pi * 10 / TEX)
            streak = max(0.0, wave) ** 6
            v = 0.72 + 0.28 * streak + 0.12 * (b(x, y) - 0.5)
            row.append(grey(v))
        rows.append(row)
    return rows


TEXTURES = {"grain": texture_grain, "grass": texture_grass, "planks": texture_planks, "rock": texture_rock,
            "patches": texture_patches, "ripples": texture_ripples}


# Each texture's noise seed, fixed by name, so that adding a texture never changes another's pixels; one not
# listed takes a seed made from its name.
SEEDS = {"grain": 40, "grass": 41, "planks": 42, "rock": 43, "patches": 44, "ripples": 45,
         "windows": 46, "stars": 47, "ice": 48, "plate": 49}


def seed_of(name):
    return SEEDS.get(name, 1000 + zlib.crc32(name.encode()) % 100000)


def tex(name):
    return f"prefabs/level/textures/{name}.png"
