#!/usr/bin/env bash
# Runs every fuzz target of a build for a while on its seed inputs:
#   scripts/fuzz.sh <build folder> <seconds per target>
# Seeds are read from fuzz/corpus/<Name>/ and left unchanged, with the
# words of fuzz/<Name>.dict when there is one; what a run
# learns goes to <build>/fuzz/work/<Name>/, and an input that fails to
# <build>/fuzz/artifacts/<Name>/. As many targets run at once as there are
# processors (FUZZ_JOBS to choose), each on one. Runs every target, then
# exits non-zero when any found a fault.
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

parallel=${FUZZ_JOBS:-$(nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 1)}
status_dir=$(mktemp -d)
trap 'rm -rf "$status_dir"' EXIT

# One target for `seconds`; a fault leaves a file in status_dir.
run_target() {
    local name=$1 executable=$2
    local work="$build/fuzz/work/$name"
    local artifacts="$build/fuzz/artifacts/$name/"
    mkdir -p "$work" "$artifacts"
    local options=()
    [[ -f "fuzz/$name.dict" ]] && options+=(-dict="fuzz/$name.dict")
    if ! "$executable" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts" ${options[@]+"${options[@]}"} \
        "$work" "fuzz/corpus/$name" >"$build/fuzz/$name.log" 2>&1; then
        {
            echo "fuzz: $name found a fault; see $build/fuzz/$name.log and $artifacts"
            grep -E "ERROR|SUMMARY|Test unit written" "$build/fuzz/$name.log" || true
        } >"$status_dir/$name"
    fi
}

# The targets in rounds of `parallel` at once (`wait -n` is missing from the bash
# that macOS ships).
running=0
for source in "${targets[@]}"; do
    target=$(basename "$source" .cpp)
    name=${target%Fuzz}
    executable="$build/fuzz/$target"
    if [[ ! -x "$executable" ]]; then
        echo "fuzz: $executable is not built" >"$status_dir/$name"
        continue
    fi
    echo "fuzz: $name for ${seconds} s"
    run_target "$name" "$executable" &
    running=$((running + 1))
    if ((running >= parallel)); then
        wait
        running=0
    fi
done
wait

failed=()
for report in "$status_dir"/*; do
    [[ -e "$report" ]] || continue
    cat "$report" >&2
    failed+=("$(basename "$report")")
done
if ((${#failed[@]})); then
    echo "fuzz: faults in ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: no faults in ${#targets[@]} targets"
