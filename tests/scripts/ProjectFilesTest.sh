#!/usr/bin/env bash
# The project's files as the scripts list them where git cannot answer, and the checks over a
# copy of the checkout without .git: what they read, what they leave out, and that each fails
# when it finds nothing to check.
# Usage: ProjectFilesTest.sh SOURCE_DIR
set -euo pipefail

source_dir="$1"
place="$(mktemp -d)"
trap 'rm -rf "$place"' EXIT

failures=()
# expect NAME STATUS PATTERN OUTPUT_STATUS OUTPUT: OUTPUT_STATUS is STATUS and OUTPUT holds
# PATTERN, a fixed string.
expect() {
  if [ "$4" -ne "$2" ]; then
    failures+=("$1: status $4, not $2: $5")
  elif ! grep -qF -- "$3" <<<"$5"; then
    failures+=("$1: no \"$3\" in: $5")
  fi
}

# list TREE [PATH]: the file list of the scripts in TREE, found through PATH (the caller's by
# default); with its standard error, and its status on a last line.
list() {
  local status=0
  # shellcheck disable=SC2016 # expanded by the inner shell
  PATH="${2:-$PATH}" "$BASH" -c 'set -euo pipefail; source "$1/scripts/common.sh"; project_files' \
    _ "$1" 2>&1 || status=$?
  echo "status $status"
}

# A machine without git: a PATH of the few tools the walk itself uses.
no_git="$place/no-git"
mkdir -p "$no_git"
for tool in dirname find sed sort cat grep; do
  ln -s "$(command -v "$tool")" "$no_git/$tool"
done

# A tree of each kind of name the repository's .gitignore lets through or leaves out.
tree="$place/tree"
mkdir -p "$tree/scripts"
cp "$source_dir/scripts/common.sh" "$tree/scripts/"
cp "$source_dir/.gitignore" "$tree/"
# A glob at the top that find alone would match deeper too.
echo "/*.log" >>"$tree/.gitignore"
for file in "src/with space.cpp" build/a.cpp build-sanitize/b.h build.txt src/build/c.h \
  tools/__pycache__/d.pyc tools/figures/__pycache__/e.pyc .git/HEAD top.log src/deep.log; do
  mkdir -p "$tree/$(dirname "$file")"
  echo "// $file" >"$tree/$file"
done
wanted="$(printf '%s\n' .gitignore build.txt scripts/common.sh src/build/c.h src/deep.log \
  "src/with space.cpp" "status 0")"

found="$(list "$tree" "$no_git")"
[ "$found" = "$wanted" ] || failures+=("a .git but no git: $found")
rm -rf "$tree/.git"
found="$(list "$tree")"
[ "$found" = "$wanted" ] || failures+=("no .git: $found")
# Where git is installed, it must list the same files.
if command -v git >/dev/null 2>&1; then
  git init -q "$tree"
  found="$(list "$tree")"
  [ "$found" = "$wanted" ] || failures+=("git itself lists: $found")
  rm -rf "$tree/.git"
fi

printf '%s\n' "/build*/" "src/*.cpp" >"$tree/.gitignore"
found="$(list "$tree")"
expect "a pattern only git reads" 1 "$tree/.gitignore:2: only git reads this pattern" \
  "$(tail -n 1 <<<"$found" | cut -d' ' -f2)" "$found"

# The checkout itself, copied without .git, with files that its .gitignore leaves out and that
# the checks would find fault with.
copy="$place/copy"
mkdir -p "$copy"
(cd "$source_dir" && list . | sed '$d' | tar -cf - -T -) | tar -C "$copy" -xf -
[ "$(list "$copy")" = "$(list "$source_dir")" ] \
  || failures+=("the copy lists other files than the checkout")
mkdir -p "$copy/build" "$copy/tools/__pycache__"
printf 'int  main( ) {return 0;}\n' >"$copy/build/Unformatted.cpp"
# shellcheck disable=SC2016 # the finding check-shell must not see
printf '#!/bin/bash\necho $1\n' >"$copy/tools/__pycache__/unquoted.sh"
sources="$(list "$copy" | grep -cE '\.(c|cpp|h|inc)$')"
scripts="$(list "$copy" | grep -cE '^(scripts|\.ci)/|\.sh$')"
status=0
output="$("$copy/scripts/check-format" 2>&1)" || status=$?
expect "check-format over the copy" 0 "check-format: $sources files" "$status" "$output"
status=0
output="$("$copy/scripts/check-shell" 2>&1)" || status=$?
expect "check-shell over the copy" 0 "check-shell: $scripts scripts" "$status" "$output"

printf 'int  main( ) {return 0;}\n' >"$copy/src/Unformatted.cpp"
status=0
output="$("$copy/scripts/check-format" 2>&1)" || status=$?
expect "check-format over a new file" 1 "src/Unformatted.cpp:1:" "$status" "$output"

# Nothing to check: no C or C++ file, and the scripts themselves ignored.
empty="$place/empty"
mkdir -p "$empty"
cp -r "$source_dir/scripts" "$empty/"
echo "/scripts/" >"$empty/.gitignore"
for check in "check-format:C or C++ files" "check-shell:shell scripts"; do
  status=0
  output="$("$empty/scripts/${check%%:*}" 2>&1)" || status=$?
  expect "${check%%:*} over nothing" 1 "${check%%:*}: found no ${check#*:} under $empty" \
    "$status" "$output"
done

if [ ${#failures[@]} -ne 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}"
  exit 1
fi
