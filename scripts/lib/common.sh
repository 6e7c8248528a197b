# Shared by the scripts: paths, the build, the demo state folder.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR=${BALANCA_BUILD_DIR:-$ROOT/build}

# The demo's persistent state (cluster, settings) lives outside the source tree, in a folder
# the "postgres" user can reach when we run as root.
demo_state_dir() {
  if [ -n "${BALANCA_STATE_DIR:-}" ]; then echo "$BALANCA_STATE_DIR"
  elif [ "$(id -u)" -eq 0 ]; then echo /var/lib/balanca-demo
  else echo "${XDG_STATE_HOME:-$HOME/.local/state}/balanca-demo"
  fi
}

# Configures (once) and builds the project with CMake and Ninja.
build_project() {
  local type=${BALANCA_BUILD_TYPE:-RelWithDebInfo}
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  fi
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}
