#!/usr/bin/env bash
# Checks the directions of dependency between the parts of app/ (see docs/architecture.md):
#   - no file under core/ outside core/common includes a feature;
#   - core/common (the application shell) includes no feature but authentication;
#   - no feature includes, directly or through other features, one that includes it back.
# Usage: check_layering.sh <app source folder>. Prints every fault found; exits 1 if there is one.
set -uo pipefail

app=${1:?usage: check_layering.sh <app source folder>}
if [[ ! -d $app/core || ! -d $app/features ]]; then
    echo "not an app source folder: $app" >&2
    exit 2
fi
faults=0

fault() {
    echo "layering: $*"
    faults=$((faults + 1))
}

# Prints "<file>:<line>:<included feature>" for every include of a feature in the files under $1.
feature_includes() {
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?features/[^/">]+' "$1" |
        sed -E 's#^([^:]+:[0-9]+):.*features/([^/">]+).*#\1:\2#'
}

while IFS=: read -r file line feature; do
    [[ -z $file ]] && continue
    relative=${file#"$app"/}
    if [[ $relative == core/common/* ]]; then
        [[ $feature == authentication ]] || fault "$relative:$line: the shell includes the feature '$feature' (only authentication is allowed)"
    else
        fault "$relative:$line: core includes the feature '$feature'"
    fi
done < <(feature_includes "$app/core")

# Edges between features: "A B" when a file of A includes a file of B.
declare -A edges=()
features=()
for folder in "$app"/features/*/; do
    name=$(basename "$folder")
    features+=("$name")
    while IFS=: read -r _ _ included; do
        [[ -n $included && $included != "$name" && " ${edges[$name]:-} " != *" $included "* ]] && edges["$name"]+=" $included"
    done < <(feature_includes "$folder")
done

# A feature that reaches itself through the edges is part of a cycle.
for start in "${features[@]}"; do
    declare -A seen=()
    queue=(${edges[$start]:-})
    while ((${#queue[@]})); do
        next=${queue[0]}
        queue=("${queue[@]:1}")
        [[ -n ${seen[$next]:-} ]] && continue
        seen[$next]=1
        if [[ $next == "$start" ]]; then
            fault "the feature '$start' includes features that include it back (through:${edges[$start]})"
            break
        fi
        queue+=(${edges[$next]:-})
    done
    unset seen
done

if ((faults)); then
    echo "layering: $faults fault(s)"
    exit 1
fi
echo "layering: every include goes the allowed way"
