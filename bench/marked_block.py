"""Rewrites the text between a pair of HTML comment markers in a committed file."""


def replace_between_markers(path, begin, end, heading, text):
    """The block between `begin` and `end` in path becomes text; a file without the markers
    gains them at its end under `heading`."""
    content = path.read_text()
    if begin not in content:
        content += f"\n## {heading}\n\n{begin}\n{end}\n"
    head, rest = content.split(begin, 1)
    path.write_text(f"{head}{begin}\n{text}{end}{rest.split(end, 1)[1]}")
