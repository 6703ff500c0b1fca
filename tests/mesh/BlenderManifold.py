# Run by Blender (blender -b --python THIS -- FILE...): each file imported by Blender's own
# importer into an empty scene, then one line "manifold FILE VERTICES FACES NON_MANIFOLD_EDGES"
# from its bmesh. Blender's STL importer joins corners by exact position, as STL needs; the OBJ
# and PLY importers keep the file's vertices as they are.
import sys

import bmesh
import bpy


def operator(module, name):
    return getattr(module, name) if name in dir(module) else None


def importer(path):
    extension = path.rsplit(".", 1)[-1].lower()
    # Blender 3.6 and later have importers of their own; 4.x has only those.
    newer = operator(bpy.ops.wm, extension + "_import")
    if newer:
        return newer
    return {"stl": bpy.ops.import_mesh.stl, "ply": bpy.ops.import_mesh.ply}[extension]


for path in sys.argv[sys.argv.index("--") + 1:]:
    bpy.ops.wm.read_factory_settings(use_empty=True)
    importer(path)(filepath=path)
    mesh = bmesh.new()
    for thing in bpy.context.scene.objects:
        mesh.from_mesh(thing.data)
    open_or_folded = sum(1 for edge in mesh.edges if not edge.is_manifold)
    print("manifold", path, len(mesh.verts), len(mesh.faces), open_or_folded, flush=True)
