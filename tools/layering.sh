#!/usr/bin/env bash
# Fails on an include that runs against the layers: the core, then the form layer, the auxiliary
# windows, the calculator window, the program. The core's internals (its exact arithmetic) stay inside
# the core and its own tests.
#
#   bash tools/layering.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

core_public='calc/(Alignment|DecimalSeparator)\.h'
core_all='calc/(Alignment|DecimalSeparator|Extended|WideInteger)\.h'

# folder or file pattern => what its includes of the project may name
rules=(
  "calc/(Alignment|DecimalSeparator|NumberFormatter|NumberParser)\.(h|cpp) => $core_all"
  "calc/(Extended|WideInteger)\.h => $core_all"
  "forms/ => forms/.+"
  "windows/ => (forms|windows)/.+"
  "calc/UnitCentr\.(h|cpp) => $core_public|calc/UnitCentr\.h|(forms|windows)/.+"
  "app/ => $core_public|calc/UnitCentr\.h|(forms|windows|app)/.+"
)

status=0
while IFS= read -r file; do
  allowed=''
  for rule in "${rules[@]}"; do
    if [[ $file =~ ^${rule%% => *} ]]; then
      allowed=${rule#* => }
    fi
  done
  if [[ -z $allowed ]]; then
    # Everything else (tests, benchmarks, fuzzers, tools) may use the program's public headers; only
    # the core's own tests reach its internals.
    [[ $file == tests/core/* || $file == fuzz/* ]] && continue
    allowed="$core_public|calc/UnitCentr\.h|(forms|windows|app|tests|bench|tools)/.+"
  fi
  while IFS= read -r included; do
    # A bare name is a file beside the includer (or a generated .moc).
    if [[ $included == */* ]] && ! [[ $included =~ ^($allowed)$ ]]; then
      echo "$file: includes $included against the layering" >&2
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find calc forms windows app tests bench fuzz tools -name '*.h' -o -name '*.cpp' | sort)

# Within the form layer a unit (a header with its source) may lean on another only one way: no chain of
# includes leads back to where it started.
edges=$(for file in forms/*.h forms/*.cpp; do
  unit=$(basename "${file%.*}")
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"forms\/\([^"]*\)\.h".*/\1/p' "$file" |
    while IFS= read -r used; do
      [[ $used == "$unit" ]] || echo "$unit $used"
    done
done)
if ! loop=$(tsort <<<"$edges" 2>&1 >/dev/null) || [[ -n $loop ]]; then
  echo "forms/: an include cycle among these units:" >&2
  sed -n 's/^tsort: //p' <<<"$loop" >&2
  status=1
fi
exit $status
