# The types of tubesweep. Every keyword the tool's option table gives is here;
# tests/python/test_keywords.py holds this file to that table.
import os
from typing import Literal, Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

DEFAULT_RADIUS: float
DEFAULT_SIDES: int

class TubeWarning(UserWarning): ...

Points = npt.ArrayLike  # (N, 3) or (N, 4): x, y, z and a radius a point
Radius = Union[float, npt.ArrayLike, None]  # a number, or an array of N: a radius a point
# (N, 2) at radius 1, or a sequence of them: the outline, then the holes; or a profile file.
Profile = Union[npt.ArrayLike, Sequence[npt.ArrayLike], str, os.PathLike[str], None]

Mesh = Tuple[
    npt.NDArray[np.float32],  # positions (V, 3)
    npt.NDArray[np.float32],  # normals (V, 3)
    npt.NDArray[np.uint32],  # faces (F, 3), counter-clockwise seen from outside
]
TexturedMesh = Tuple[
    npt.NDArray[np.float32],
    npt.NDArray[np.float32],
    npt.NDArray[np.uint32],
    npt.NDArray[np.float32],  # texcoords (F, 3, 2): u, v at each face's corners
]

# sides= or profile=: a regular polygon, or any cross-section.
@overload
def tube(
    points: Points,
    *,
    radius: Radius = None,
    sides: int | None = None,
    profile: Profile = None,
    closed: bool = False,
    caps: bool = True,
    uv: Literal[False] = False,
    up: Union[Sequence[float], str, None] = None,  # x, y, z
    twist: float | None = None,  # degrees
    mitre_limit: float | None = None,
    recentre: bool = False,
    report: Union[str, os.PathLike[str], None] = None,
    strict: bool = False,
) -> Mesh: ...
@overload
def tube(
    points: Points,
    *,
    radius: Radius = None,
    sides: int | None = None,
    profile: Profile = None,
    closed: bool = False,
    caps: bool = True,
    uv: Literal[True],
    up: Union[Sequence[float], str, None] = None,  # x, y, z
    twist: float | None = None,  # degrees
    mitre_limit: float | None = None,
    recentre: bool = False,
    report: Union[str, os.PathLike[str], None] = None,
    strict: bool = False,
) -> TexturedMesh: ...
def write(
    path: Union[str, os.PathLike[str]],
    points: Union[Points, Sequence[Points]],  # several (N, 3) or (N, 4) arrays: a body each
    *,
    radius: Radius = None,
    sides: int | None = None,
    profile: Profile = None,
    closed: bool = False,
    caps: bool = True,
    uv: bool = False,
    ascii: bool = False,
    quantize: bool = False,
    up: Union[Sequence[float], str, None] = None,  # x, y, z
    twist: float | None = None,  # degrees
    mitre_limit: float | None = None,
    recentre: bool = False,
    report: Union[str, os.PathLike[str], None] = None,
    strict: bool = False,
) -> None: ...
def formats() -> Sequence[str]: ...
