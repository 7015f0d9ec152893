#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its seed corpus.
# A crash, a sanitizer report or a leak fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${VESK_FUZZ_SECONDS:-30}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: fuzz targets skipped"
  exit 0
fi

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVESK_BUILD_FUZZ=ON -DVESK_BUILD_UI=OFF -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF -DVESK_CHECK_HEADERS=OFF
cmake --build build/fuzz -j "${VESK_JOBS:-$(nproc)}"

# Runs one target on a copy of its seed corpus; its outcome is left in build/fuzz/<name>.failed.
run_target() {
  local target=$1 name lower seeds folder work
  name=$(basename "$target")
  # The seed corpus is the folder of fuzz/corpus whose name starts the target's name.
  lower=$(echo "${name%Fuzz}" | tr '[:upper:]' '[:lower:]')
  seeds=""
  for folder in fuzz/corpus/*/; do
    folder=${folder%/}
    [[ "$lower" == "$(basename "$folder")"* ]] && seeds=$folder
  done
  work=$(mktemp -d)
  [[ -n "$seeds" ]] && cp -r "$seeds"/. "$work"/
  rm -f "build/fuzz/$name.failed"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="build/fuzz/$name-" "$work" 2>"build/fuzz/$name.log"; then
    touch "build/fuzz/$name.failed"
  fi
  rm -rf "$work"
}

# Each target is one process on one core: they run side by side, as many at once as the build may use.
parallel=${VESK_JOBS:-$(nproc)}
names=()
for target in build/fuzz/fuzz/*Fuzz; do
  [[ -x "$target" ]] || continue
  names+=("$(basename "$target")")
  echo "-- $(basename "$target") for ${seconds}s"
  run_target "$target" &
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
done
wait

status=0
for name in "${names[@]}"; do
  if [[ -e "build/fuzz/$name.failed" ]]; then
    echo "$name found a fault; see build/fuzz/$name.log"
    tail -n 40 "build/fuzz/$name.log"
    status=1
  else
    echo "$name: $(tail -n 1 "build/fuzz/$name.log")"
  fi
done
exit "$status"
