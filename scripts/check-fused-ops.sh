#!/usr/bin/env bash
# Lists the object files whose code holds a fused multiply-add (one rounding for a product and
# a sum), and fails if there is any: the game rounds every product before it is summed, so that
# a processor with fused operations gives the bits of one without them.
# usage: scripts/check-fused-ops.sh OBJDUMP OBJECT... (an argument may be a ;-separated list)
set -uo pipefail
objdump=$1
shift
objects=()
for argument in "$@"; do
  IFS=';' read -ra listed <<<"$argument"
  objects+=("${listed[@]}")
done
found=0
for object in "${objects[@]}"; do
  count=$("$objdump" -d --no-show-raw-insn "$object" | grep -cE $'\tv?f(n)?m(add|sub|addsub|subadd)[0-9]{3}')
  if [ "$count" -gt 0 ]; then
    echo "$object: $count fused multiply-add instructions"
    found=1
  fi
done
[ "$found" = 0 ] && echo "no fused multiply-add in ${#objects[@]} objects"
exit "$found"
