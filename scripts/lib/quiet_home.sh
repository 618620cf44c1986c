# shellcheck shell=bash
# Sourced by the test scripts: the game's sound client (PulseAudio's, through
# SDL) links a runtime folder into ~/.config/pulse when no sound server runs;
# the tests give it a folder of their own, removed when the script ends, so a
# test run leaves the tester's home as it was.
if [[ -z ${PULSE_RUNTIME_PATH:-} ]]; then
  PULSE_RUNTIME_PATH=$(mktemp -d)
  export PULSE_RUNTIME_PATH
  trap 'rm -rf "$PULSE_RUNTIME_PATH"' EXIT
fi
