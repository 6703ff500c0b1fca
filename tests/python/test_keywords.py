"""The type stub gives every keyword the tool's option table gives, and no other."""

import ast
import pathlib

import tubesweep
from tubesweep import _tubesweep


def stub_keywords(function):
    stub = pathlib.Path(tubesweep.__file__).with_suffix(".pyi")
    tree = ast.parse(stub.read_text())
    signatures = [node for node in tree.body
                  if isinstance(node, ast.FunctionDef) and node.name == function]
    assert signatures, f"{function} is not in {stub}"
    return [{a.arg for a in node.args.kwonlyargs} for node in signatures]


def test_stub_keywords_are_the_option_tables():
    for function, table in (("tube", _tubesweep._keywords()),
                            ("write", _tubesweep._write_keywords())):
        for keywords in stub_keywords(function):
            assert keywords == {name for name, _ in table}, function


def test_package_is_typed():
    assert (pathlib.Path(tubesweep.__file__).parent / "py.typed").is_file()
