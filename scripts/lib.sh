# Shared helpers for the build, run and test commands. Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Two CMake trees, so that running and testing never reconfigure each other's: build/ for the app
# and the package, build-test/ with the C++ tests and the test build of the host. LUMORA_BUILD_DIR
# names one tree for both instead.
RUN_BUILD_DIR="${LUMORA_BUILD_DIR:-$ROOT/build}"
TEST_BUILD_DIR="${LUMORA_BUILD_DIR:-$ROOT/build-test}"

# Everything the build, the app and the tests need from Debian.
APT_PACKAGES=(
  g++ cmake pkg-config make
  libwebkit2gtk-4.1-dev libfontconfig-dev libbrotli-dev libcurl4-openssl-dev nlohmann-json3-dev libgtest-dev
  libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql libssl-dev libre2-dev
  libespeak-ng-dev espeak-ng libmp3lame-dev libpoppler-cpp-dev poppler-utils
  tesseract-ocr libtesseract-dev tesseract-ocr-chi-sim
  xvfb xauth x11-utils libxtst-dev imagemagick evilwm chromium webkit2gtk-driver wrk nginx fonts-wqy-zenhei
  desktop-file-utils appstream
  clang-format clang-tidy-19
)

log() { printf '[lumora] %s\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_apt_packages() {
  local missing=()
  for pkg in "${APT_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    log "installing ${#missing[@]} Debian packages: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

ensure_node_modules() {
  cd "$ROOT"
  # Reinstall only when the lock file changed since the last install. tools/lint has its own
  # packages: its linter parser needs an older TypeScript than the app.
  local dir
  for dir in . tools/lint; do
    if [ ! -f "$dir/node_modules/.package-lock.json" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
      log "installing npm packages in $dir"
      npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
    fi
  done
}

# The contract's generated TypeScript and C++ are kept in the repository (a C++-only build needs no
# Node): the build rewrites them from contract/, the tests only check that they are current.
contract_outputs() {
  cd "$ROOT"
  node contract/generate.mjs "$@"
}

build_web() {
  cd "$ROOT"
  local base="${LUMORA_API_BASE:-$(node contract/service-base.mjs)}"
  # A fresh dist/ would make CMake repack and relink the host: rebuild only when an input or the base URL changed.
  # dist/ is shared by both trees, so its stamp lives in one place.
  local stamp="$RUN_BUILD_DIR/web-build.stamp"
  if [ -f dist/index.html ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$base" ] &&
     [ -z "$(find contract core ui index.html vite.config.ts tsconfig.json env.d.ts package-lock.json -newer "$stamp" -print -quit)" ]; then
    return 0
  fi
  log "building the interface"
  LUMORA_API_BASE="$base" npm run --silent build >/dev/null
  mkdir -p "$RUN_BUILD_DIR"
  printf '%s' "$base" > "$stamp"
}

# build_native DIR [BUILD_TYPE] [CMAKE_ARGS...]: configures and builds one CMake tree.
build_native() {
  local dir="$1" build_type="${2:-Release}"
  shift 2 || shift $#
  local launcher=()
  # A compiler cache makes a fresh tree or a switch of branch cheap; without one nothing changes.
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$build_type" "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

# The app's tree: without the tests, unless one tree serves both.
build_run_tree() {
  local tests=()
  [ "$RUN_BUILD_DIR" = "$TEST_BUILD_DIR" ] || tests=(-DLUMORA_TESTS=OFF)
  build_native "$RUN_BUILD_DIR" Release "${tests[@]}" "$@"
}

# Starts a private X server for the tests and stops it (by process id) when the caller exits.
start_xvfb() {
  local display
  for display in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$display" ] && [ ! -e "/tmp/.X$display-lock" ]; then break; fi
  done
  Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$display"
  log "Xvfb on $DISPLAY (pid $XVFB_PID)"
}

# start_test_postgres [durable]: a private PostgreSQL cluster in a temporary directory, reached
# through a Unix socket there (no port to collide with), run as the postgres user when started
# as root. Sets PG_PID, PG_DIR and TEST_DATABASE_URL (database lumora_test). Without "durable"
# it trades crash safety for speed, which only tests may do.
start_test_postgres() {
  local bin
  bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
  PG_DIR="$(mktemp -d /tmp/lumora-pg-XXXXXX)"
  local as=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$PG_DIR"
    as=(setpriv --reuid=postgres --regid=postgres --init-groups)
  fi
  "${as[@]}" "$bin/initdb" -D "$PG_DIR/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >"$PG_DIR/initdb.log" 2>&1 ||
    { cat "$PG_DIR/initdb.log" >&2; return 1; }
  local speed=(-c fsync=off -c synchronous_commit=off -c full_page_writes=off)
  [ "${1:-}" = durable ] && speed=()
  "${as[@]}" "$bin/postgres" -D "$PG_DIR/data" -k "$PG_DIR" -c listen_addresses='' -c max_connections=300 \
    "${speed[@]}" >"$PG_DIR/server.log" 2>&1 &
  PG_PID=$!
  local ready=""
  for _ in $(seq 1 100); do
    if "$bin/pg_isready" -q -h "$PG_DIR" -U postgres; then ready=1; break; fi
    sleep 0.1
  done
  [ -n "$ready" ] || { cat "$PG_DIR/server.log" >&2; return 1; }
  "$bin/psql" -q -h "$PG_DIR" -U postgres -d postgres -c "CREATE DATABASE lumora_test" >/dev/null
  TEST_DATABASE_URL="postgresql:///lumora_test?host=$PG_DIR&user=postgres"
  log "PostgreSQL in $PG_DIR (pid $PG_PID)"
}

# Fast shutdown by the server's own pid, then the directory goes.
stop_test_postgres() {
  [ -n "${PG_PID:-}" ] || return 0
  kill -INT "$PG_PID" 2>/dev/null || true
  wait "$PG_PID" 2>/dev/null || true
  PG_PID=""
  rm -rf "$PG_DIR"
}

stop_pid() {
  local pid="${1:-}"
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
