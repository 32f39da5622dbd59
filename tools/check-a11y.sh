#!/usr/bin/env bash
# The screen reader's view, end to end: the desktop program under Xvfb on a
# session bus with the accessibility bus, reading from the simulated radio,
# walked by tools/a11y-dump.py (the main window, the batch window and the
# clone window). Its settings live in a temporary folder, English.
#
#   tools/check-a11y.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/a11y}
for tool in Xvfb dbus-run-session /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "check-a11y: $tool is missing (tools/install-deps.sh --tests)" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config/QX70" "$work/home" "$out"
printf '[General]\nLastModel=0\nLastFreq=243\nLanguage=0\n' >"$work/config/QX70/BackUp.conf"

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
display=""
for _ in $(seq 50); do
  display=$(tr -d '[:space:]' <"$work/display")
  [[ -n $display ]] && break
  sleep 0.2
done
[[ -n $display ]] || { echo "check-a11y: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# The radio, answering at the cable's speed so that the read lasts a few seconds.
coproc SIM { exec "$build/tools/radio-sim/qx70-radio-sim" --wire-timing; }
pids+=("$SIM_PID")
read -r device <&"${SIM[0]}"

export DISPLAY=":$display" HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
unset QT_STYLE_OVERRIDE
# The program and the walk share one session bus, on which the walk starts
# the accessibility bus. (The script's variables expand inside, as $1..$4.)
status=0
# shellcheck disable=SC2016
dbus-run-session -- bash -c '
  "$1" --port "$2" >"$3/qx70.log" 2>&1 &
  program=$!
  status=0
  /usr/bin/python3 tools/a11y-dump.py --check --out "$4" 2>&1 || status=$?
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  exit $status
' check-a11y "$build/src/desktop/qx70" "$device" "$work" "$out" 2>"$work/bus.log" || status=$?
if ((status)); then
  echo "check-a11y: the program's and the bus's output:" >&2
  cat "$work/qx70.log" "$work/bus.log" >&2
fi
exit "$status"
