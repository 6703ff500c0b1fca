"""Closed tube meshes swept along paths, on numpy arrays: the mesh tool tubesweep-mesh as a module.

tube() returns the mesh as numpy arrays that own the buffers the sweep filled; write() streams it
into any of the tool's formats, replacing the file only once it is complete. Keyword options are
the tool's own (--sides is sides=, --no-caps is caps=False); its errors are ValueError (bad input,
naming the argument and row) and OSError (files), its warnings TubeWarning.
"""

from ._tubesweep import DEFAULT_RADIUS, DEFAULT_SIDES, TubeWarning, formats, tube, write

__all__ = ["DEFAULT_RADIUS", "DEFAULT_SIDES", "TubeWarning", "formats", "tube", "write"]
