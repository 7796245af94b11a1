# Shared helpers for the build, run and test commands. Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LUMORA_BUILD_DIR:-$ROOT/build}"

# Everything the build, the app and the tests need from Debian.
APT_PACKAGES=(
  g++ cmake pkg-config make
  libwebkit2gtk-4.1-dev libfontconfig-dev libbrotli-dev libcurl4-openssl-dev nlohmann-json3-dev libgtest-dev
  libcpp-httplib-dev libsqlite3-dev libssl-dev libre2-dev
  libespeak-ng-dev espeak-ng libmp3lame-dev libpoppler-cpp-dev poppler-utils
  tesseract-ocr libtesseract-dev tesseract-ocr-chi-sim
  xvfb xauth x11-utils libxtst-dev imagemagick evilwm chromium webkit2gtk-driver wrk fonts-wqy-zenhei
  desktop-file-utils appstream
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
  # Reinstall only when the lock file changed since the last install.
  if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    log "installing npm packages"
    npm ci --no-audit --no-fund --loglevel=error
  fi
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
  local stamp="$BUILD_DIR/web-build.stamp"
  if [ -f dist/index.html ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$base" ] &&
     [ -z "$(find contract core ui index.html vite.config.ts tsconfig.json env.d.ts package-lock.json -newer "$stamp" -print -quit)" ]; then
    return 0
  fi
  log "building the interface"
  LUMORA_API_BASE="$base" npm run --silent build >/dev/null
  mkdir -p "$BUILD_DIR"
  printf '%s' "$base" > "$stamp"
}

build_native() {
  local build_type="${1:-Release}"
  shift || true
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
  cmake --build "$BUILD_DIR" -j"$(nproc)"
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

stop_pid() {
  local pid="${1:-}"
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
