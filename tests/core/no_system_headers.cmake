# Fails when a source of the core includes a system's window, graphics or network header.
file(GLOB_RECURSE sources
  ${SOURCE_DIR}/src/runtime/* ${SOURCE_DIR}/src/lcd/* ${SOURCE_DIR}/src/input/*
  ${SOURCE_DIR}/src/image/* ${SOURCE_DIR}/src/host/* ${SOURCE_DIR}/src/game/* ${SOURCE_DIR}/src/rules/* ${SOURCE_DIR}/src/room/*
  ${SOURCE_DIR}/src/platform/platform.h)
set(found "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|windows\\.h|wingdi|winuser|winsock|X11/|sys/socket|netinet/|arpa/|boost/asio|boost/beast)")
  if(lines)
    list(APPEND found "${f}: ${lines}")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "the core includes system headers:\n${found}")
endif()
list(LENGTH sources n)
message(STATUS "${n} core files include no system window, graphics or network header")
