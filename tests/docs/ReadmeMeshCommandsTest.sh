#!/usr/bin/env bash
# The README's mesh commands, taken from its fenced block and run as pasted in a scratch copy of
# the examples: each succeeds without a warning and writes its mesh into out/, nothing elsewhere.
# Usage: ReadmeMeshCommandsTest.sh SOURCE_DIR MESH_PROGRAM
set -euo pipefail

source_dir="$1"
mesh_program="$2"
readme="$source_dir/README.md"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The first sh block after the mesh tool's heading.
awk '/^## Meshes/ { section = 1; next }
     /^## / { section = 0 }
     section && !inside && /^```sh$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside { print }' "$readme" >"$scratch/commands.sh"

failures=()
outputs="$(grep -oE -- '-o [^ ]+' "$scratch/commands.sh" | cut -c4- || true)"
[ -n "$outputs" ] || failures+=("README.md has no mesh commands with -o under \"## Meshes\"")
# The tool where the commands expect it, as a build would leave it.
tool="$(grep -oE '\./[^ ]*tubesweep-mesh' "$scratch/commands.sh" | head -n 1 || true)"
[ -n "$tool" ] || failures+=("the mesh commands do not run tubesweep-mesh from a path")

if [ ${#failures[@]} -eq 0 ]; then
  mkdir -p "$scratch/copy/$(dirname "$tool")"
  ln -s "$mesh_program" "$scratch/copy/$tool"
  cp -R "$source_dir/examples" "$scratch/copy/examples"
  status=0
  (cd "$scratch/copy" && bash -euo pipefail "$scratch/commands.sh") >"$scratch/stdout" \
    2>"$scratch/stderr" || status=$?
  [ "$status" -eq 0 ] || failures+=("the commands ended with status $status")
  if [ -s "$scratch/stderr" ]; then
    failures+=("the commands wrote to standard error: $(cat "$scratch/stderr")")
  fi
  while read -r output; do
    case "$output" in
      out/*) ;;
      *) failures+=("$output is written outside out/, which .gitignore covers") ;;
    esac
    [ -s "$scratch/copy/$output" ] || failures+=("$output was not written")
  done <<<"$outputs"
  # Read as the scripts read .gitignore where there is no git, as in a source archive.
  mkdir -p "$scratch/ignores/out"
  cp "$source_dir/.gitignore" "$scratch/ignores/"
  : >"$scratch/ignores/out/any.stl"
  if (
    # shellcheck source=../../scripts/common.sh
    source "$source_dir/scripts/common.sh"
    ROOT="$scratch/ignores"
    walk_project_files
  ) | grep -qx 'out/any.stl'; then
    failures+=(".gitignore does not cover out/")
  fi
  # Only what the copy was made of, and out/.
  tool_folder="${tool#./}"
  leftovers="$(cd "$scratch/copy" && find . -mindepth 1 -maxdepth 1 -not -name examples \
    -not -name out -not -name "${tool_folder%%/*}")"
  [ -z "$leftovers" ] || failures+=("the commands left files outside out/: $leftovers")
fi

if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}" >&2
  echo "The commands, from $readme:" >&2
  sed 's/^/  /' "$scratch/commands.sh" >&2
  exit 1
fi
echo "README.md's mesh commands ran as pasted: $(echo "$outputs" | wc -l) meshes in out/"
