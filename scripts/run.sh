#!/usr/bin/env bash
# Installs what is missing, builds Zellory and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh

cores=$(nproc)
jobs=$(( cores < 4 ? cores : 4 ))
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELLORY_TESTS=OFF >/dev/null
cmake --build build -j"$jobs" --target zellory
exec ./build/zellory
