#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a throwaway PostgreSQL cluster,
# runs every test (all labels) and stops the cluster again, whatever happens.
#
#   scripts/test.sh [ctest arguments]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/common.sh"
. "$here/lib/pg.sh"

"$here/deps.sh"
build_project

tmp=$(mktemp -d /tmp/balanca-test.XXXXXX)
chmod 755 "$tmp"
cleanup() { pg_stop "$tmp/pg"; rm -rf "$tmp"; }
trap cleanup EXIT
trap 'exit 130' INT TERM

pg_init "$tmp/pg"
pg_start "$tmp/pg" -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200
pg_env "$tmp/pg"

# login roles of the tests, with random passwords that libpq finds through PGPASSFILE
settings=$tmp/settings
pg_test_logins "$tmp/pg" "$settings"

# the template every database test copies: schema, routines and grants, no demo data
createdb balanca_template
"$here/db-load.sh" --settings "$settings" balanca_template

export BALANCA_TEST_TEMPLATE=balanca_template
export BALANCA_TEST_SETTINGS=$settings
export BALANCA_SOURCE_DIR=$ROOT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$tmp/xdg; mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8

cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" "$@"
