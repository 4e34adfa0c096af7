#!/usr/bin/env bash
# A kit patch that fits the kit only loosely must stop the configure and name itself, not land
# with fuzz where it may no longer belong:
#   loose-patch-stops-configure.sh <source tree> <installed kit>
# In a scratch copy of the build scripts, the first context line of the first kit patch is
# altered so that `patch` would still take it with its default fuzz; the configure must fail
# at that patch.
set -euo pipefail
source_dir=$1
kit=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/src"
cp -a "$source_dir/CMakeLists.txt" "$source_dir/cmake" "$work/src/"
# sed reads the whole list: head would leave early, and sort, still writing a list longer than a
# pipe's buffer, would end on SIGPIPE and fail the pipeline.
first=$(find "$work/src/cmake/dpf-patches" -name '*.patch' | sort | sed -n 1p)
name=$(basename "$first")
# Past the first hunk header, the first context line (a leading blank) gets other text.
awk 'BEGIN { hunk = 0; done = 0 }
     /^@@ / { hunk = 1 }
     hunk && !done && /^ / && !/^@@/ { print " /* altered context */" substr($0, 2); done = 1; next }
     { print }' "$first" >"$work/altered" && mv "$work/altered" "$first"
grep -q 'altered context' "$first" || { echo "FAILED: no context line to alter in $name"; exit 1; }

# The alteration must be one that fuzz forgives, or the test would prove nothing.
cp -a "$kit" "$work/kit"
if ! patch -p1 --batch --forward --dry-run -d "$work/kit" -i "$first" >"$work/loose.log" 2>&1; then
  cat "$work/loose.log"
  echo "FAILED: the altered $name does not apply even with fuzz"
  exit 1
fi
grep -q 'fuzz' "$work/loose.log" || { cat "$work/loose.log"; echo "FAILED: $name applied without fuzz"; exit 1; }

if cmake -S "$work/src" -B "$work/build" -DDPF_ROOT="$kit" >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAILED: the configure took $name, which fits only with fuzz"
  exit 1
fi
# CMake folds its messages over lines.
if ! tr -s ' \n' ' ' <"$work/configure.log" | grep -q "DPF patch [^ ]*/$name did not apply"; then
  cat "$work/configure.log"
  echo "FAILED: the configure failed without naming $name"
  exit 1
fi
echo "the configure stopped at $name, which fits only with fuzz"
