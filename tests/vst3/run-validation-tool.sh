#!/bin/sh
# Runs a prebuilt plug-in validator and judges what it prints, for CTest:
#   run-validation-tool.sh vst3-validator|pluginval <tool path> <command...>
# The tool lies outside the repository; when it is missing the test is skipped (exit 77) and
# says which path it looked for. Besides the tool's own verdict, any assertion message that the
# kit printed during the run fails it.
kind="$1"
tool="$2"
shift 2
if [ ! -e "$tool" ]; then
  echo "SKIPPED: $kind is not installed at $tool"
  exit 77
fi

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
tr -d '\r' <"$log" >"$log.txt" && mv "$log.txt" "$log"
cat "$log"
echo "---- $kind exited with $status"

if grep -q "assertion failure" "$log"; then
  echo "FAILED: the plug-in printed an assertion during the run"
  exit 1
fi
case "$kind" in
  vst3-validator)
    grep -Eq '^Result: [0-9]+ tests passed, 0 tests failed' "$log" || { echo "FAILED: no passing Result line"; exit 1; }
    ;;
  pluginval)
    [ "$status" -eq 0 ] && [ "$(grep -v '^[[:space:]]*$' "$log" | tail -n 1)" = "SUCCESS" ] \
      || { echo "FAILED: pluginval did not end in SUCCESS"; exit 1; }
    ;;
  *)
    echo "unknown tool kind $kind"
    exit 2
    ;;
esac
