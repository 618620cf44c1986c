# shellcheck shell=bash
# Sourced by the test scripts: the game's sound client (PulseAudio's, through
# SDL) links a runtime folder into ~/.config/pulse when no sound server runs,
# and Mesa keeps the shaders of whatever draws with OpenGL in
# ~/.cache/mesa_shader_cache; the tests give both a folder of their own,
# removed when the script ends, so a test run leaves the tester's home as it was.
if [[ -z ${PULSE_RUNTIME_PATH:-} ]]; then
  quiet_home=$(mktemp -d)
  PULSE_RUNTIME_PATH=$quiet_home/pulse MESA_SHADER_CACHE_DIR=$quiet_home/mesa
  mkdir -p "$PULSE_RUNTIME_PATH" "$MESA_SHADER_CACHE_DIR"
  export PULSE_RUNTIME_PATH MESA_SHADER_CACHE_DIR
  trap 'rm -rf "$quiet_home"' EXIT
fi
