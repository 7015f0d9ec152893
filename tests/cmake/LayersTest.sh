#!/usr/bin/env bash
# Builds a small project of two layers (low, and high above it) with the layer checks: clean it
# builds; with each fault planted, the build stops and says where.
# Usage: LayersTest.sh CMAKE GENERATOR CXX_COMPILER REPOSITORY
set -euo pipefail
cmake=$1 generator=$2 compiler=$3 repository=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clean=$work/clean
mkdir -p "$clean/low" "$clean/high" "$clean/tool"
cat >"$clean/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(layers_fixture LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(VESK_CHECK_HEADERS ON)
function(vesk_warnings target)
endfunction()
include($repository/cmake/Layers.cmake)
vesk_library(fixture_low low)
vesk_library(fixture_high high low)
target_link_libraries(fixture_high PUBLIC fixture_low)
add_subdirectory(tool)
EOF
printf '#pragma once\ninline int Low() { return 1; }\n' >"$clean/low/Low.h"
printf '#include "low/Low.h"\nint LowTwice() { return 2 * Low(); }\n' >"$clean/low/Low.cpp"
printf '#pragma once\n#include "low/Low.h"\ninline int High() { return Low() + 1; }\n' >"$clean/high/High.h"
# Includes the checks must let pass: spaces after the hash, angle brackets, dots in a comment.
printf '#include "high/High.h"\n#  include <vector> // not ../vector\nint HighSum() { return std::vector<int>{High()}.front(); }\n' \
  >"$clean/high/High.cpp"
printf 'add_executable(fixture_tool Tool.cpp)\ntarget_link_libraries(fixture_tool PRIVATE fixture_high)\n' \
  >"$clean/tool/CMakeLists.txt"
printf '#include "high/High.h"\nint main() { return High() - 2; }\n' >"$clean/tool/Tool.cpp"

source=$work/source build=$work/build
cp -a "$clean" "$source"
if ! "$cmake" -S "$source" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" >"$work/log" 2>&1 ||
  ! "$cmake" --build "$build" >>"$work/log" 2>&1; then
  cat "$work/log"
  echo "FAIL: the clean fixture does not build"
  exit 1
fi

# name | file | text put before the file's own (a new file when there is none) | what the build says
cases=(
  'dot-dot in a source|low/Low.cpp|#include "../high/High.h"|low/Low.cpp:1: include leaves its folder.s include root'
  'absolute path|low/Low.cpp|#include "/usr/include/stdlib.h"|low/Low.cpp:1: include leaves'
  'dot-dot inside a path|high/High.h|#include <low/../low/Low.h>|high/High.h:1: include leaves'
  'file named by a macro|low/Low.cpp|#define HIGH "high/High.h"\n#include HIGH|low/Low.cpp:2: include names no file'
  'dot-dot in a target outside the layers|tool/Tool.cpp|# include "../low/Low.h"|tool/Tool.cpp:1: include leaves'
  'low header that reaches up, included only from high|low/Reach.h|#pragma once\n#include "high/High.h"|low/Reach.h:2:[0-9]+: fatal error'
  'header that leans on what its includer included|low/Lean.h|#pragma once\ninline std::vector<int> Lean() { return {}; }|low/Lean.h:2:[0-9]+: error'
  'header without an include guard|low/Twice.h|struct Twice {};|low/Twice.h:1:[0-9]+: error: redefinition'
)

failures=0
# Builds the planted source and expects the build to stop with the expected words.
expect_refused() {
  local name=$1 expected=$2
  if "$cmake" --build "$build" >"$work/log" 2>&1; then
    echo "FAIL: $name: the build passed"
    failures=$((failures + 1))
  elif ! grep -Eq "$expected" "$work/log"; then
    cat "$work/log"
    echo "FAIL: $name: the build failed without \"$expected\""
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

for entry in "${cases[@]}"; do
  IFS='|' read -r name file text expected <<<"$entry"
  rm -rf "$source"
  cp -a "$clean" "$source"
  target=$source/$file
  if [[ -e $target ]]; then
    { printf '%b\n' "$text"; cat "$target"; } >"$target.new"
    mv "$target.new" "$target"
  else
    # A new header is included once, after <vector>, from a source of the higher folder, so
    # that only the checks can see its fault.
    printf '%b\n' "$text" >"$target"
    { printf '#include <vector>\n#include "%s"\n' "$file"; cat "$source/high/High.cpp"; } >"$source/high/High.new"
    mv "$source/high/High.new" "$source/high/High.cpp"
  fi
  expect_refused "$name" "$expected"
done

# A new folder is checked from its vesk_library line on, with nothing else to add.
rm -rf "$source"
cp -a "$clean" "$source"
mkdir "$source/mid"
printf 'vesk_library(fixture_mid mid low)\n' >>"$source/CMakeLists.txt"
printf '#pragma once\n#include "low/Low.h"\n' >"$source/mid/Mid.h"
printf '#include "../low/Low.h"\nint Mid() { return Low(); }\n' >"$source/mid/Mid.cpp"
expect_refused "a new folder's include" "mid/Mid.cpp:1: include leaves"
printf '#include "low/Low.h"\nint Mid() { return Low(); }\n' >"$source/mid/Mid.cpp"
printf '#pragma once\n#include "high/High.h"\n' >"$source/mid/Mid.h"
expect_refused "a new folder's header" "mid/Mid.h:2:[0-9]+: fatal error"

((failures == 0))
