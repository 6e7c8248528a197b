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

# build_project [TARGET...]: configures (once) and builds the project with CMake and Ninja; only
# the given targets (and what they need) when there are any, else everything.
build_project() {
  local type=${BALANCA_BUILD_TYPE:-RelWithDebInfo} targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  fi
  cmake --build "$BUILD_DIR" -j "$(nproc)" "${targets[@]}"
}

# The demo's serial device folder: the simulator's COM3 link lives there, and the scale link
# looks there (BALANCA_SERIAL_DIR) for a COMn name.
demo_serial_dir() {
  echo "$(demo_state_dir)/serial"
}
