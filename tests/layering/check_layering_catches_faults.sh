#!/usr/bin/env bash
# Runs check_layering.sh on small made-up source trees: it must accept the allowed includes and
# refuse each kind of wrong one.
set -uo pipefail

checker="$(dirname "$0")/check_layering.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Writes a tree with the allowed includes only, into $1.
make_clean_tree() {
    mkdir -p "$1"/core/common "$1"/core/state "$1"/shell "$1"/features/{authentication,weight,client_display}/domain
    echo '#include "core/state/cubit.h"' > "$1"/core/state/cubit.cpp
    echo '#include "features/authentication/domain/auth.h"' > "$1"/shell/main_screen.cpp
    echo '#include "features/weight/domain/weight.h"' >> "$1"/shell/main_screen.cpp
    echo '#include "core/state/cubit.h"' > "$1"/core/common/app_label.cpp
    echo '#include "core/state/cubit.h"' > "$1"/features/weight/domain/weight.cpp
    echo '#include "features/weight/domain/i_weight_display.h"' > "$1"/features/client_display/domain/display.h
}

# expect <wanted exit code> <case name> [<line to add> <file of the tree to add it to>]...
expect() {
    local wanted=$1 name=$2
    shift 2
    local tree="$work/$name"
    make_clean_tree "$tree"
    while (($# >= 2)); do
        echo "$1" >> "$tree/$2"
        shift 2
    done
    local output
    output=$(bash "$checker" "$tree")
    local code=$?
    if [[ $code != "$wanted" ]]; then
        echo "FAIL $name: exit $code, wanted $wanted"
        echo "$output"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

expect 0 allowed_includes
expect 1 core_includes_a_feature '#include "features/weight/domain/weight.h"' core/state/cubit.cpp
expect 1 core_includes_a_feature_by_a_relative_path '#include "../../features/weight/domain/weight.h"' core/state/cubit.cpp
expect 1 shared_controls_include_a_feature '#include <features/authentication/domain/auth.h>' core/common/app_label.cpp
expect 1 core_includes_the_shell '#include "shell/main_screen.h"' core/common/app_label.cpp
expect 1 a_feature_includes_the_shell '#include "../../shell/right_side.h"' features/weight/domain/weight.cpp
expect 1 two_features_include_each_other '#  include "features/client_display/domain/display.h"' features/weight/domain/weight.cpp
expect 1 three_features_in_a_ring '#include "features/authentication/domain/auth.h"' features/weight/domain/weight.cpp \
    '#include "features/client_display/domain/display.h"' features/authentication/domain/auth.h

# A wrong folder must not pass as a tree without faults.
if bash "$checker" "$work/missing" 2>/dev/null; then
    echo "FAIL a missing folder passed"
    failures=$((failures + 1))
else
    echo "ok   missing_folder"
fi

((failures == 0))
