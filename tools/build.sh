#!/usr/bin/env bash
# build.sh run  : installs what is missing, builds the program, installs it
#                into its tree ($QUARN_CTB_RAIZ, by default ~/quarn-ctb) and
#                starts it.
# build.sh test : installs what is missing, builds everything (the program,
#                the tests, the test server and the benchmarks) and runs every
#                test (nothing is installed).
set -euo pipefail
cd "$(dirname "$0")/.."

modo="${1:-run}"
case "$modo" in
  run|test) ;;
  *)
    echo "uso: $0 run|test" >&2
    exit 2
    ;;
esac

./tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
nucleos="$(nproc)"

case "$modo" in
  run)
    # only what the install copies: the program (the rest are source files)
    cmake --build build --parallel "$nucleos" --target quarn-ctb
    raiz="${QUARN_CTB_RAIZ:-$HOME/quarn-ctb}"
    cmake --install build --prefix "$raiz"
    exec "$raiz/Bin/quarn-ctb"
    ;;
  test)
    cmake --build build --parallel "$nucleos"
    export QT_QPA_PLATFORM=offscreen
    cd build
    ctest --output-on-failure --parallel "$nucleos" --timeout 600
    ;;
esac
