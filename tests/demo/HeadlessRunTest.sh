#!/usr/bin/env bash
# ./scripts/run without a display, as a newcomer's first command: its status, its screenshot,
# and that nothing it started outlives it.
# Usage: HeadlessRunTest.sh SOURCE_DIR BUILD_DIR works|fails
set -euo pipefail

source_dir="$1"
build_dir="$2"
case_name="$3"

# The script's temporary folders land here, so any it leaves is seen.
private_tmp="$(mktemp -d)"
trap 'rm -rf "$private_tmp"' EXIT
# Every process the script starts inherits this, which tells its leftovers from anything else.
mark="TUBESWEEP_HEADLESS_RUN=$$-$RANDOM"

screenshot="$build_dir/screenshot.png"
rm -f "$screenshot"

case "$case_name" in
  works) arguments=() ;;
  # freeglut cannot open the display it is given and ends with status 1.
  fails) arguments=(-display :nothing-here) ;;
  *)
    echo "unknown case: $case_name" >&2
    exit 2
    ;;
esac

status=0
output="$(env -u DISPLAY "$mark" TMPDIR="$private_tmp" TUBESWEEP_PREBUILT_DIR="$build_dir" \
  "$source_dir/scripts/run" "${arguments[@]}" 2>&1)" || status=$?

failures=()
case "$case_name" in
  works)
    [ "$status" -eq 0 ] || failures+=("ended with status $status after it worked")
    if [ -f "$screenshot" ]; then
      # A window that drew nothing is one colour; the lit pipe has hundreds of shades.
      read -r width height colours <<<"$(identify -format '%w %h %k' "$screenshot")"
      [ "$width" -eq 600 ] && [ "$height" -eq 600 ] \
        || failures+=("the screenshot is ${width}x$height, not the 600x600 window")
      [ "$colours" -ge 100 ] || failures+=("the screenshot holds only $colours colours")
    else
      failures+=("no screenshot at $screenshot")
    fi
    ;;
  fails)
    [ "$status" -ne 0 ] || failures+=("ended with status 0 though the program could not start")
    [ ! -e "$screenshot" ] || failures+=("left a screenshot though the program could not start")
    ;;
esac

leftovers="$(grep -lsaF "$mark" /proc/[0-9]*/environ | cut -d/ -f3 || true)"
if [ -n "$leftovers" ]; then
  # shellcheck disable=SC2086 # one pid per word
  failures+=("left running: $(ps -o pid=,args= -p "$(echo $leftovers | tr ' ' ,)")")
  # shellcheck disable=SC2086
  kill $leftovers 2>/dev/null || true
fi
left_files="$(ls -A "$private_tmp")"
[ -z "$left_files" ] || failures+=("left in its temporary folder: $left_files")

if [ ${#failures[@]} -ne 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}"
  echo "--- its output:"
  echo "$output"
  exit 1
fi
echo "$output"
