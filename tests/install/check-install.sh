#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the program, its desktop entry
# and its icon land where desktops look for them.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/vesk share/applications/vesk.desktop share/icons/hicolor/scalable/apps/vesk.svg; do
  if [[ ! -s "$prefix/$file" ]]; then
    echo "missing after install: $file"
    exit 1
  fi
done
[[ -x "$prefix/bin/vesk" ]] || { echo "bin/vesk is not executable"; exit 1; }
grep -q '^Exec=vesk$' "$prefix/share/applications/vesk.desktop" || { echo "desktop entry does not start vesk"; exit 1; }
grep -q '^Icon=vesk$' "$prefix/share/applications/vesk.desktop" || { echo "desktop entry names no icon"; exit 1; }
echo "installed: bin/vesk, the desktop entry and the icon"
