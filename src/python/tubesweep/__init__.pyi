# The types of tubesweep. Every keyword the tool's option table gives is here;
# tests/python/test_keywords.py holds this file to that table.
import os
from typing import Any, List, Literal, Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

DEFAULT_RADIUS: float
DEFAULT_SIDES: int

class TubeWarning(UserWarning): ...

Points = npt.ArrayLike  # (N, 3) or (N, 4): x, y, z and a radius a point
Radius = Union[float, npt.ArrayLike, None]  # a number, or an array of N: a radius a point
# (N, 2) at radius 1, or a sequence of them: the outline, then the holes; or a profile file.
Profile = Union[npt.ArrayLike, Sequence[npt.ArrayLike], str, os.PathLike[str], None]

SeveralPaths = Union[List[npt.NDArray[Any]], Tuple[npt.NDArray[Any], ...]]  # (N, 3) or (N, 4)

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
# Each body's first vertex and first face, then the totals: (paths + 1, 2).
BodyStarts = npt.NDArray[np.int64]
Bodies = Tuple[
    npt.NDArray[np.float32], npt.NDArray[np.float32], npt.NDArray[np.uint32], BodyStarts
]
TexturedBodies = Tuple[
    npt.NDArray[np.float32],
    npt.NDArray[np.float32],
    npt.NDArray[np.uint32],
    npt.NDArray[np.float32],
    BodyStarts,
]

# sides= or profile=: a regular polygon, or any cross-section. A list or tuple of 2-D arrays is
# several paths, a body each, and then comes each body's first vertex and face.
@overload
def tube(
    points: SeveralPaths,
    *,
    radius: float | None = None,
    sides: int | None = None,
    profile: Profile = None,
    closed: bool = False,
    caps: bool = True,
    uv: Literal[False] = False,
    up: Union[Sequence[float], str, None] = None,  # x, y, z
    twist: float | None = None,  # degrees
    mitre_limit: float | None = None,
    recentre: Literal[False] = False,  # one path only
    report: None = None,  # one path only
    strict: bool = False,
    jobs: int | None = None,  # threads; None: one a core
) -> Bodies: ...
@overload
def tube(
    points: SeveralPaths,
    *,
    radius: float | None = None,
    sides: int | None = None,
    profile: Profile = None,
    closed: bool = False,
    caps: bool = True,
    uv: Literal[True],
    up: Union[Sequence[float], str, None] = None,  # x, y, z
    twist: float | None = None,  # degrees
    mitre_limit: float | None = None,
    recentre: Literal[False] = False,  # one path only
    report: None = None,  # one path only
    strict: bool = False,
    jobs: int | None = None,  # threads; None: one a core
) -> TexturedBodies: ...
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
    jobs: int | None = None,  # threads; None: one a core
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
    jobs: int | None = None,  # threads; None: one a core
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
    jobs: int | None = None,  # threads for several paths; None: one a core
) -> None: ...
def formats() -> Sequence[str]: ...
