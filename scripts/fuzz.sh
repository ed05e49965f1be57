#!/usr/bin/env bash
# Runs every fuzz target of a build for a while on its seed inputs:
#   scripts/fuzz.sh <build folder> <seconds per target>
# Seeds are read from fuzz/corpus/<Name>/ and left unchanged, with the
# words of fuzz/<Name>.dict when there is one; what a run
# learns goes to <build>/fuzz/work/<Name>/, and an input that fails to
# <build>/fuzz/artifacts/<Name>/. Runs every target, then exits non-zero
# when any found a fault.
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: scripts/fuzz.sh <build folder> <seconds per target>}
seconds=${2:?usage: scripts/fuzz.sh <build folder> <seconds per target>}

shopt -s nullglob
targets=(fuzz/*Fuzz.cpp)
if ((${#targets[@]} == 0)); then
    echo "fuzz: no targets in fuzz/" >&2
    exit 1
fi

failed=()
for source in "${targets[@]}"; do
    target=$(basename "$source" .cpp)
    name=${target%Fuzz}
    executable="$build/fuzz/$target"
    if [[ ! -x "$executable" ]]; then
        echo "fuzz: $executable is not built" >&2
        failed+=("$name")
        continue
    fi
    work="$build/fuzz/work/$name"
    artifacts="$build/fuzz/artifacts/$name/"
    mkdir -p "$work" "$artifacts"
    options=()
    [[ -f "fuzz/$name.dict" ]] && options+=(-dict="fuzz/$name.dict")
    echo "fuzz: $name for ${seconds} s"
    if ! "$executable" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "${options[@]}" \
        "$work" "fuzz/corpus/$name" >"$build/fuzz/$name.log" 2>&1; then
        echo "fuzz: $name found a fault; see $build/fuzz/$name.log and $artifacts" >&2
        grep -E "ERROR|SUMMARY|Test unit written" "$build/fuzz/$name.log" >&2 || true
        failed+=("$name")
    fi
done

if ((${#failed[@]})); then
    echo "fuzz: faults in ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: no faults in ${#targets[@]} targets"
