# The arrow check must catch a forbidden include: each case plants one into a
# copy of src/ and expects the check to fail, naming the file and the include.
set(copy ${WORK_DIR}/planted_src)
set(cases
  "lcd/lcd_screen.cpp|input/keyboard.h|lcd must not include input/keyboard.h"
  "platform/sdl/sdl_wave.cpp|runtime/text.h|platform/sdl must not include runtime/text.h"
  "runtime/text.cpp|game/program.h|runtime must not include game/program.h"
  # The rule book stands on the runtime and the layer alone.
  "rules/rules.cpp|lcd/lcd_screen.h|rules must not include lcd/lcd_screen.h"
  "rules/rules.cpp|host/settings_file.h|rules must not include host/settings_file.h"
  # The friend rules serve the room, not the other way round; the room stands
  # on the rules and the runtime, never on the game, its screen or the layer.
  "rules/friend_rules.cpp|room/room.h|rules must not include room/room.h"
  "room/room.cpp|game/program.h|room must not include game/program.h"
  "room/protocol.cpp|platform/platform.h|room must not include platform/platform.h"
  "game/program.cpp|room/room.h|game must not include room/room.h"
  # The room knows nothing of the network; the server drives it and the rules, never the game.
  "room/room.cpp|server/connection.h|room must not include server/connection.h"
  "server/room_host.cpp|game/program.h|server must not include game/program.h"
  "platform/platform.h|platform/sdl/sdl_keys.h|platform must not include platform/sdl/sdl_keys.h"
  # The core sees the contract only, never the backends' shared kit; the kit
  # sees the layer only; a new backend is held to the arrows like the others.
  "game/program.cpp|platform/kit/copy_clip.h|game must not include platform/kit/copy_clip.h"
  "runtime/text_services.cpp|platform/kit/file_lookup.h|runtime must not include platform/kit/file_lookup.h"
  "platform/kit/file_lookup.cpp|platform/posix/regular_file.h|platform/kit must not include platform/posix/regular_file.h"
  "platform/template/template_platform.cpp|game/program.h|platform/template must not include game/program.h"
  # The game against a friend and the game's phases know nothing of each other;
  # the friend's phases see the link's plain frames, never the kit's reader.
  "friend/friend_game.cpp|game/program.h|friend must not include game/program.h"
  "game/play_loop.cpp|friend/friend_game.h|game must not include friend/friend_game.h"
  "friend/friend_game.cpp|platform/kit/server_frames.h|friend must not include platform/kit/server_frames.h"
  "field/field.cpp|game/program.h|field must not include game/program.h"
  # The browser game's entry may use the game; the backend beside it may not.
  "platform/web/web_clock.cpp|game/program.h|platform/web must not include game/program.h")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  list(GET parts 2 expected)
  file(REMOVE_RECURSE ${copy})
  file(COPY ${SOURCE_DIR}/src/ DESTINATION ${copy})
  file(APPEND ${copy}/${file} "\n#include \"${include}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${copy} -P ${SOURCE_DIR}/cmake/architecture.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    message(FATAL_ERROR "the check passed with ${include} planted in ${file}")
  endif()
  string(FIND "${err}" "${file}: ${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check failed without naming ${file} and ${include}:\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${copy})
message(STATUS "every planted forbidden include was caught")
