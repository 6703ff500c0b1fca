# Shared by the browser scripts: the Emscripten build, the test driver's packages, the server.
# shellcheck shell=bash disable=SC2034 # its variables are read by the scripts that source it
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

WEB_BUILD="$ROOT/build-web"
WEB_PAGE="tubesweep.html"

# Installs what the browser build needs: the packages, and npm where nodejs came without it.
ensure_web_packages() {
  ensure_packages "${WEB_PACKAGES[@]}"
  command -v npm >/dev/null 2>&1 || ensure_packages npm
}

# Builds the page into build-web/ with Emscripten's own toolchain file, without tests or
# benchmarks, which are desktop programs.
build_web() {
  # Debian installs emscripten's JS dependencies where a newer Node does not look by itself.
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  local emscripten
  emscripten="$(dirname "$(readlink -f "$(command -v emcc)")")"
  cmake -S "$ROOT" -B "$WEB_BUILD" \
    -DCMAKE_TOOLCHAIN_FILE="$emscripten/cmake/Modules/Platform/Emscripten.cmake" \
    -DTUBESWEEP_BUILD_TESTS=OFF -DTUBESWEEP_BUILD_BENCHMARKS=OFF "${CI_CMAKE_FLAGS[@]}" >/dev/null
  cmake --build "$WEB_BUILD" --parallel "$(nproc)" --target tubesweep
}

# The test driver's npm packages, exactly as the lockfile pins them, installed once per lockfile.
ensure_web_driver() {
  local dir="$ROOT/tests/web"
  if ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.tubesweep-lock" 2>/dev/null; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$dir/node_modules/.tubesweep-lock"
  fi
}

# start_page_server LOGDIR: serves build-web/ on 127.0.0.1 at a port the system picks. Sets
# SERVER_PID and SERVER_URL (the page's address) once it listens; otherwise shows its log.
start_page_server() {
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$WEB_BUILD" >"$1/server.log" 2>&1 &
  SERVER_PID=$!
  local port="" _
  for _ in $(seq 100); do
    port="$(sed -n 's/^Serving HTTP on [0-9.]* port \([0-9]*\).*/\1/p' "$1/server.log")"
    [ -n "$port" ] && break
    kill -0 "$SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  started_or_show_log "$port" "The page server" "$1/server.log" || return 1
  SERVER_URL="http://127.0.0.1:$port/$WEB_PAGE"
}

# Ends the server started by start_page_server, if it runs.
stop_page_server() {
  stop_process "${SERVER_PID:-}"
  SERVER_PID=""
}

# serve_page_until_exit: the page served (SERVER_URL) until the script ends, its log in a folder
# removed then.
serve_page_until_exit() {
  PAGE_SERVER_LOGS="$(mktemp -d)"
  trap 'stop_page_server; rm -rf "$PAGE_SERVER_LOGS"' EXIT
  trap 'exit 130' INT TERM
  start_page_server "$PAGE_SERVER_LOGS"
}
