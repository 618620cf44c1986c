# Fails when a source of the core includes a system's window, graphics or
# network header, or one of the game's own core (all but the room) a JSON
# library's: the room reads its frames with Boost.JSON.
cmake_minimum_required(VERSION 3.25)  # in script mode too (IN_LIST)
file(GLOB_RECURSE game_core
  ${SOURCE_DIR}/src/runtime/* ${SOURCE_DIR}/src/lcd/* ${SOURCE_DIR}/src/input/*
  ${SOURCE_DIR}/src/image/* ${SOURCE_DIR}/src/host/* ${SOURCE_DIR}/src/game/* ${SOURCE_DIR}/src/rules/*
  ${SOURCE_DIR}/src/field/* ${SOURCE_DIR}/src/friend/*
  ${SOURCE_DIR}/src/platform/platform.h)
file(GLOB_RECURSE room ${SOURCE_DIR}/src/room/*)
set(found "")
foreach(f ${game_core} ${room})
  set(forbidden "SDL|windows\\.h|wingdi|winuser|X11/|winsock|ws2tcpip|winhttp|sys/socket|netinet/|arpa/|boost/asio|boost/beast")
  if(f IN_LIST game_core)
    string(APPEND forbidden "|boost/")
  endif()
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden})")
  if(lines)
    list(APPEND found "${f}: ${lines}")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "the core includes system headers:\n${found}")
endif()
list(LENGTH game_core n)
list(LENGTH room r)
message(STATUS "${n} core files and ${r} of the room include no system window, graphics or network header, "
               "and the core no JSON library's")
