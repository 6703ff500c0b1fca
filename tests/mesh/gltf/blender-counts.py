# What Blender's glTF importer makes of a .glb, run as: blender -b --factory-startup --python
# THIS -- FILE. Prints "blender MESHES VERTICES TRIANGLES UVLAYERS".
import sys

import bpy
import numpy

# Debian 12's Blender 3.4 importer still names numpy.bool, which numpy 1.24 no longer has.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=sys.argv[sys.argv.index("--") + 1])
meshes = [o.data for o in bpy.context.scene.objects if o.type == "MESH"]
vertices = sum(len(m.vertices) for m in meshes)
triangles = sum(len(p.vertices) - 2 for m in meshes for p in m.polygons)
uv_layers = sum(len(m.uv_layers) for m in meshes)
print(f"blender {len(meshes)} {vertices} {triangles} {uv_layers}")
