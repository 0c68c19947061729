#!/usr/bin/env bash
# tools/web/check_sources.py against its two fixtures: every line of fixtures/lacking.cpp
# marked "LACKS" is named (and nothing else), and fixtures/fine.cpp passes.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
check="$root/tools/web/check_sources.py"
failed=0

out=$(python3 "$check" --root "$root" "$here/fixtures/lacking.cpp" 2>/dev/null); rc=$?
[[ $rc -eq 1 ]] || { echo "FAIL lacking.cpp: exit $rc, expected 1"; failed=1; }
expected=$(grep -n "LACKS" "$here/fixtures/lacking.cpp" | cut -d: -f1 | sort -n | tr '\n' ' ')
reported=$(sed -n 's/^[^:]*:\([0-9]*\):.*/\1/p' <<<"$out" | sort -n | uniq | tr '\n' ' ')
if [[ "$expected" != "$reported" ]]; then
  echo "FAIL lacking.cpp: expected lines $expected, reported $reported"
  echo "$out"
  failed=1
fi

out=$(python3 "$check" --root "$root" "$here/fixtures/fine.cpp" 2>&1); rc=$?
[[ $rc -eq 0 ]] || { echo "FAIL fine.cpp: exit $rc"; echo "$out"; failed=1; }

[[ $failed -eq 0 ]] && echo "check_sources fixtures: as expected"
exit $failed
