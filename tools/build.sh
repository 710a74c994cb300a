#!/usr/bin/env bash
# build.sh run  : installs what is missing, builds and starts the program.
# build.sh test : installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

modo="${1:-run}"
./tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel

case "$modo" in
  run)
    exec ./build/root/Bin/quarn-ctb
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
