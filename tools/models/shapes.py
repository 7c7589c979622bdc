"""Low-poly building blocks for the vehicle and rider models, made with Blender's bmesh. Every shape is given
in the game's own axes (x forward, y up, z towards the camera, metres); the exporter keeps them as they are."""
import math

import bmesh
import bpy
from mathutils import Matrix, Vector

_materials = {}
_emissive = set()

# Every plain colour is one cell of a small palette texture, so a piece is one draw (plus one per glowing
# material) however many colours it has: each face's UVs point at the centre of its colour's cell.
PALETTE_SIZE = 32
CELL = 4
_cells = {}
_palette = {}


def material(name, color, emission=None, roughness=0.5, metallic=0.0):
    """A Principled material; colours are linear RGB as the game reads them."""
    if name in _materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*color[:3], 1.0)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    if emission:
        bsdf.inputs["Emission"].default_value = (*emission[:3], 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
        _emissive.add(name)
    m["linear"] = list(color[:3])
    _materials[name] = m
    return m


def _srgb(c):
    return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def _palette_material():
    """The palette image (every colour given a cell so far, as sRGB bytes) and the material showing it."""
    per_row = PALETTE_SIZE // CELL
    if not _palette:
        image = bpy.data.images.new("palette", PALETTE_SIZE, PALETTE_SIZE, alpha=False)
        image.filepath_raw = bpy.app.tempdir + "palette.png"
        image.file_format = "PNG"
        m = bpy.data.materials.new("palette")
        m.use_nodes = True
        tex = m.node_tree.nodes.new("ShaderNodeTexImage")
        tex.image = image
        tex.interpolation = "Closest"
        bsdf = m.node_tree.nodes["Principled BSDF"]
        bsdf.inputs["Roughness"].default_value = 0.5
        m.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
        _palette.update(image=image, material=m)
    pixels = [1.0] * (PALETTE_SIZE * PALETTE_SIZE * 4)
    for name, index in _cells.items():
        colour = [_srgb(c) for c in _materials[name]["linear"]]
        cx, cy = index % per_row, index // per_row
        for y in range(cy * CELL, cy * CELL + CELL):
            for x in range(cx * CELL, cx * CELL + CELL):
                i = (y * PALETTE_SIZE + x) * 4
                pixels[i:i + 3] = colour
    _palette["image"].pixels = pixels
    _palette["image"].save()
    return _palette["material"]


def _cell_uv(name):
    per_row = PALETTE_SIZE // CELL
    if name not in _cells:
        _cells[name] = len(_cells)
        if len(_cells) > per_row * per_row:
            raise SystemExit("the palette is full")
    index = _cells[name]
    return ((index % per_row + 0.5) * CELL / PALETTE_SIZE, (index // per_row + 0.5) * CELL / PALETTE_SIZE)


class Piece:
    """Shapes gathered into one mesh, one material slot per material used."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.slots = []
        self.smooth_faces = set()

    def _slot(self, mat):
        if mat not in self.slots:
            self.slots.append(mat)
        return self.slots.index(mat)

    def _take(self, other_bm, mat, smooth, matrix=None):
        if matrix is not None:
            bmesh.ops.transform(other_bm, matrix=matrix, verts=other_bm.verts)
        mesh = bpy.data.meshes.new("tmp")
        other_bm.to_mesh(mesh)
        other_bm.free()
        slot = self._slot(mat)
        before = len(self.bm.faces)
        self.bm.from_mesh(mesh)
        bpy.data.meshes.remove(mesh)
        self.bm.faces.ensure_lookup_table()
        for f in self.bm.faces[before:]:
            f.material_index = slot
            f.smooth = smooth

    # --- shapes -------------------------------------------------------------------------------------------

    def hull(self, points, mat, smooth=False):
        """The convex hull of the points: tanks, fairings, seats, boots."""
        bm = bmesh.new()
        verts = [bm.verts.new(Vector(p)) for p in points]
        result = bmesh.ops.convex_hull(bm, input=verts)
        loose = {v for v in result["geom_interior"] + result["geom_unused"] if isinstance(v, bmesh.types.BMVert)}
        bmesh.ops.delete(bm, geom=list(loose), context="VERTS")
        self._take(bm, mat, smooth)

    def box(self, centre, size, mat, rot_z=0.0):
        bm = bmesh.new()
        bmesh.ops.create_cube(bm, size=1.0)
        m = Matrix.Translation(Vector(centre)) @ Matrix.Rotation(math.radians(rot_z), 4, "Z") @ \
            Matrix.Diagonal((*size, 1.0))
        self._take(bm, mat, False, m)

    def tube(self, a, b, radius, mat, segments=8, caps=True, radius_b=None):
        """A cylinder (or cone) from point a to point b."""
        a, b = Vector(a), Vector(b)
        axis = b - a
        length = axis.length
        bm = bmesh.new()
        bmesh.ops.create_cone(bm, cap_ends=caps, cap_tris=False, segments=segments, radius1=radius,
                              radius2=radius if radius_b is None else radius_b, depth=length)
        rot = Vector((0, 0, 1)).rotation_difference(axis.normalized()).to_matrix().to_4x4()
        self._take(bm, mat, True, Matrix.Translation((a + b) / 2) @ rot)

    def path(self, points, radius, mat, segments=6):
        """Tubes joined along a polyline, a ball at each bend."""
        for p, q in zip(points, points[1:]):
            self.tube(p, q, radius, mat, segments, caps=False)
        # Thin tubes overlap well enough at a bend; thick ones get a joint ball.
        if radius >= 0.02:
            for p in points[1:-1]:
                self.ball(p, (radius, radius, radius), mat, 6, 3)

    def ball(self, centre, radii, mat, segments=10, rings=6, rot_z=0.0):
        bm = bmesh.new()
        bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=1.0)
        m = Matrix.Translation(Vector(centre)) @ Matrix.Rotation(math.radians(rot_z), 4, "Z") @ \
            Matrix.Diagonal((*radii, 1.0))
        self._take(bm, mat, True, m)

    def disc(self, centre, radius, width, mat, segments=16):
        """A short cylinder on the z axis: wheel hubs, brake discs, lamps seen from the side."""
        c = Vector(centre)
        self.tube(c - Vector((0, 0, width / 2)), c + Vector((0, 0, width / 2)), radius, mat, segments)

    def ring(self, centre, major, minor, mat, segments=24, sides=6, z_scale=1.0, axis="Z"):
        """A torus round the z axis (tyres, rims) or round the given axis (coil springs)."""
        bm = bmesh.new()
        verts = []
        for i in range(segments):
            a = 2 * math.pi * i / segments
            for j in range(sides):
                b = 2 * math.pi * j / sides
                rr = major + minor * math.cos(b)
                verts.append(bm.verts.new((rr * math.cos(a), rr * math.sin(a), minor * math.sin(b) * z_scale)))
        for i in range(segments):
            for j in range(sides):
                i2, j2 = (i + 1) % segments, (j + 1) % sides
                bm.faces.new([verts[i * sides + j], verts[i2 * sides + j], verts[i2 * sides + j2],
                              verts[i * sides + j2]])
        m = Matrix.Translation(Vector(centre))
        if axis == "Y":
            m = m @ Matrix.Rotation(math.radians(-90), 4, "X")
        elif isinstance(axis, Vector):
            m = m @ Vector((0, 0, 1)).rotation_difference(axis.normalized()).to_matrix().to_4x4()
        self._take(bm, mat, True, m)

    def spring(self, a, b, radius, wire, mat, turns=5):
        """A coil spring from a to b, drawn as rings: cheap and reads as a coil at game distance."""
        a, b = Vector(a), Vector(b)
        for i in range(turns):
            t = (i + 0.5) / turns
            self.ring(a.lerp(b, t), radius, wire, mat, segments=10, sides=4, axis=b - a)

    # --- output -------------------------------------------------------------------------------------------

    def export(self, path, to_local=None):
        """Writes the piece as .glb; to_local moves it from the vehicle's frame into its body's frame.
        The pieces are drawn with their details on +z; the game's camera looks from -z, so they are
        mirrored first."""
        bmesh.ops.transform(self.bm, matrix=Matrix.Scale(-1.0, 4, (0.0, 0.0, 1.0)), verts=self.bm.verts)
        bmesh.ops.reverse_faces(self.bm, faces=self.bm.faces)
        if to_local is not None:
            bmesh.ops.transform(self.bm, matrix=to_local, verts=self.bm.verts)
        bmesh.ops.remove_doubles(self.bm, verts=self.bm.verts, dist=1e-5)
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        glowing = [m for m in self.slots if m.name in _emissive]
        plain = [m for m in self.slots if m.name not in _emissive]
        uvs = {m.name: _cell_uv(m.name) for m in plain}
        slots = ([_palette_material()] if plain else []) + glowing
        for mat in slots:
            mesh.materials.append(mat)
        layer = mesh.uv_layers.new(name="UVMap")
        for poly in mesh.polygons:
            mat = self.slots[poly.material_index]
            if mat.name in _emissive:
                poly.material_index = slots.index(mat)
                uv = (0.0, 0.0)
            else:
                poly.material_index = 0
                uv = uvs[mat.name]
            for li in poly.loop_indices:
                layer.data[li].uv = uv
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(50)
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        for o in bpy.context.scene.objects:
            o.select_set(o == obj)
        bpy.context.view_layer.objects.active = obj
        bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_yup=False,
                                  export_apply=True, export_texcoords=True, export_normals=True,
                                  export_colors=False, export_materials="EXPORT", export_extras=False,
                                  export_cameras=False, export_lights=False, export_animations=False)
        triangles = sum(len(p.vertices) - 2 for p in mesh.polygons)
        bpy.data.objects.remove(obj)
        bpy.data.meshes.remove(mesh)
        self.bm.free()
        return triangles
