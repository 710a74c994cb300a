#!/usr/bin/env bash
# build.sh run  : installs what is missing, builds, installs the program into
#                its tree ($QUARN_CTB_RAIZ, by default ~/quarn-ctb) and starts it.
# build.sh test : installs what is missing, builds and runs every test
#                (nothing is installed).
set -euo pipefail
cd "$(dirname "$0")/.."

modo="${1:-run}"
./tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel

case "$modo" in
  run)
    raiz="${QUARN_CTB_RAIZ:-$HOME/quarn-ctb}"
    cmake --install build --prefix "$raiz"
    exec "$raiz/Bin/quarn-ctb"
    ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    cd build
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600
    ;;
  *)
    echo "uso: $0 run|test" >&2
    exit 2
    ;;
esac
