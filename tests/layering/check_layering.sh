#!/usr/bin/env bash
# Checks the directions of dependency between the parts of app/ (see docs/architecture.md):
#   - no file under core/ includes a feature or the shell;
#   - no feature includes the shell (shell/, above the features, builds the main screen);
#   - no feature includes, directly or through other features, one that includes it back.
# Usage: check_layering.sh <app source folder>. Prints every fault found; exits 1 if there is one.
set -uo pipefail

app=${1:?usage: check_layering.sh <app source folder>}
if [[ ! -d $app/core || ! -d $app/features || ! -d $app/shell ]]; then
    echo "not an app source folder: $app" >&2
    exit 2
fi
faults=0

fault() {
    echo "layering: $*"
    faults=$((faults + 1))
}

# Prints "<file>:<line>:<included part>" for every include of a file under <part>/ in the files
# under $1; the part is "features/<name>" or "shell".
part_includes() {
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?(features/[^/">]+|shell/)' "$1" |
        sed -E 's#^([^:]+:[0-9]+):.*[<"/](features/[^/">]+|shell)/.*#\1:\2#'
}

# Prints "<file>:<line>:<included feature>" for every include of a feature in the files under $1.
feature_includes() {
    part_includes "$1" | sed -nE 's#^(.*):features/([^/]+)$#\1:\2#p'
}

while IFS=: read -r file line part; do
    [[ -z $file ]] && continue
    fault "${file#"$app"/}:$line: core includes ${part/features\//the feature }"
done < <(part_includes "$app/core")

while IFS=: read -r file line part; do
    [[ -z $file || $part != shell ]] && continue
    fault "${file#"$app"/}:$line: a feature includes the shell"
done < <(part_includes "$app/features")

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
