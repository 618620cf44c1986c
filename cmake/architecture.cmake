# The folders of src/, which folders each may include, and the check of both;
# the list of backends, and the function that makes one.
#
# Allowed arrows (besides a folder's own headers), and no others:
#   game      -> field, rules, lcd, input, image, host, runtime, the layer
#   friend    -> field, rules, lcd, input, image, host, runtime, the layer (the
#                game against a friend: its phases beside the game's, over the Link)
#   field     -> rules, lcd, runtime (the playing field's cells, which both draw on)
#   rules     -> runtime, the layer
#   room      -> rules, runtime (the friend game's room: no network, no clock of its own)
#   lcd       -> image, runtime
#   image     -> host, runtime, the layer
#   input     -> runtime, the layer
#   host      -> runtime, the layer
#   runtime   -> the layer
#   the layer (TQ_FILES_platform: platform.h, portable_text, no_link) -> nothing
#   the out-of-memory ending (platform/out_of_memory) -> nothing; used by the
#     executables' entries and the backends, never by the core
#   platform/kit (the loose pieces some backends share) -> the layer
#   platform/pixels, platform/posix (shared by backends) -> the layer, platform/kit
#   every backend (TQ_BACKENDS) -> the layer, platform/kit, platform/pixels, platform/posix
#   the executable's entry (src/*.cpp) -> game, friend, the layer
#   the browser game's own entry (platform/web/entry) -> game, friend, rules, the layer, platform/web
#   server    -> room, rules, runtime (the room server; Linux only, over Boost)
# So the core sees only the contract. Each folder is a static library (kit and
# pixels make two; the entries none, being compiled into their executables),
# and a library links the libraries of the folders its files include; the
# check below holds the code to both.

cmake_minimum_required(VERSION 3.25)  # in script mode too (IN_LIST)

# The backends: one folder of src/platform/ each, whose CMakeLists.txt says in
# which builds it is made (and tests/<name>/, where it has tests of its own).
# Every build file and the arrow check read this list.
set(TQ_BACKENDS headless sdl win32 web template)
# The parts of src/platform/ that backends share, one library each.
set(TQ_SHARED_PARTS kit posix pixels)

set(TQ_FOLDERS server game friend field rules room lcd input image host runtime)
foreach(part ${TQ_SHARED_PARTS})
  list(APPEND TQ_FOLDERS platform/${part})
endforeach()
list(APPEND TQ_FOLDERS platform/web/entry)  # before platform/web, which it lies in
foreach(backend ${TQ_BACKENDS})
  list(APPEND TQ_FOLDERS platform/${backend})
endforeach()
list(APPEND TQ_FOLDERS platform main)

set(TQ_ARROWS_server room rules runtime)
set(TQ_ARROWS_game field rules lcd input image host runtime platform)
set(TQ_ARROWS_friend field rules lcd input image host runtime platform)
set(TQ_ARROWS_field rules lcd runtime)
set(TQ_ARROWS_rules runtime platform)
set(TQ_ARROWS_room rules runtime)
set(TQ_ARROWS_lcd image runtime)
set(TQ_ARROWS_image host runtime platform)
set(TQ_ARROWS_input runtime platform)
set(TQ_ARROWS_host runtime platform)
set(TQ_ARROWS_runtime platform)
set(TQ_ARROWS_platform "")
set(TQ_ARROWS_platform/kit platform)
set(TQ_ARROWS_platform/pixels platform platform/kit)
set(TQ_ARROWS_platform/posix platform platform/kit)
foreach(backend ${TQ_BACKENDS})
  set(TQ_ARROWS_platform/${backend} platform platform/kit platform/pixels platform/posix)
endforeach()
set(TQ_ARROWS_main game friend platform)
set(TQ_ARROWS_platform/web/entry game friend rules platform platform/web)

# The files of src/platform/ itself are two folders of their own, named file
# by file, so that a file put beside them belongs to neither until it is
# listed: the layer, all that the core may include of the platform, and the
# out-of-memory ending, which the entries set up and the backends call.
set(TQ_FILE_FOLDERS platform platform/out_of_memory)
set(TQ_FILES_platform platform/platform.h platform/portable_text.h platform/portable_text.cpp platform/no_link.cpp)
set(TQ_FILES_platform/out_of_memory platform/out_of_memory.h platform/out_of_memory.cpp)
list(APPEND TQ_FOLDERS platform/out_of_memory)
set(TQ_ARROWS_platform/out_of_memory "")
foreach(user main platform/web/entry)
  list(APPEND TQ_ARROWS_${user} platform/out_of_memory)
endforeach()
foreach(backend ${TQ_BACKENDS})
  list(APPEND TQ_ARROWS_platform/${backend} platform/out_of_memory)
endforeach()

# The folder a path under src/ belongs to ("platform/pixels/decode/x.h" ->
# platform/pixels, "runtime/text.h" -> runtime, "platform/platform.h" ->
# platform, "main.cpp" -> main); "" for a path in none.
function(tq_folder_of path out)
  foreach(folder ${TQ_FILE_FOLDERS})
    if(path IN_LIST TQ_FILES_${folder})
      set(${out} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  foreach(folder ${TQ_FOLDERS})
    if(NOT folder STREQUAL "main" AND NOT folder IN_LIST TQ_FILE_FOLDERS AND path MATCHES "^${folder}/")
      set(${out} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(NOT path MATCHES "/")
    set(${out} main PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Sets <out_violations> to one line per include that crosses a forbidden arrow,
# and TQ_INCLUDES_<folder> (in the caller) to the folders each folder includes.
function(tq_check_arrows root out_violations)
  file(GLOB_RECURSE files RELATIVE ${root} ${root}/*.h ${root}/*.cpp ${root}/*.inc)
  set(violations "")
  foreach(folder ${TQ_FOLDERS})
    set(includes_${folder} "")
  endforeach()
  foreach(file ${files})
    tq_folder_of(${file} from)
    if(from STREQUAL "")
      list(APPEND violations "${file}: in no known folder of src/")
      continue()
    endif()
    file(STRINGS ${root}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      if(NOT included MATCHES "/")
        continue()  # a file beside it, or generated into the build folder
      endif()
      tq_folder_of(${included} to)
      if(to STREQUAL from)
        continue()
      endif()
      if(to STREQUAL "" OR NOT to IN_LIST TQ_ARROWS_${from})
        list(APPEND violations "${file}: ${from} must not include ${included}")
      else()
        list(APPEND includes_${from} ${to})
      endif()
    endforeach()
  endforeach()
  foreach(folder ${TQ_FOLDERS})
    list(REMOVE_DUPLICATES includes_${folder})
    set(TQ_INCLUDES_${folder} ${includes_${folder}} PARENT_SCOPE)
  endforeach()
  set(${out_violations} ${violations} PARENT_SCOPE)
endfunction()

# The library of each folder, for the link check.
set(TQ_LIBRARY_server tq_server)
set(TQ_LIBRARY_game tq_game)
set(TQ_LIBRARY_friend tq_friend)
set(TQ_LIBRARY_field tq_field)
set(TQ_LIBRARY_rules tq_rules)
set(TQ_LIBRARY_room tq_room)
set(TQ_LIBRARY_lcd tq_lcd)
set(TQ_LIBRARY_input tq_input)
set(TQ_LIBRARY_image tq_image)
set(TQ_LIBRARY_host tq_host)
set(TQ_LIBRARY_runtime tq_runtime)
set(TQ_LIBRARY_platform tq_platform_layer)
set(TQ_LIBRARY_platform/out_of_memory tq_platform_out_of_memory)
foreach(folder ${TQ_SHARED_PARTS} ${TQ_BACKENDS})
  set(TQ_LIBRARY_platform/${folder} tq_platform_${folder})
endforeach()
# The pixels' checks before decoding are a library of their own, which is all
# of pixels/ that a build without its decoders (Windows) makes.
list(APPEND TQ_LIBRARY_platform/pixels tq_platform_picture_checks)

# The library of `folder` in this build: the first of its libraries that it makes.
function(tq_library_of folder out)
  foreach(library ${TQ_LIBRARY_${folder}})
    if(TARGET ${library})
      set(${out} ${library} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Run at the end of the configure: every library that exists links the
# libraries of the folders its files include.
function(tq_check_links)
  tq_check_arrows(${PROJECT_SOURCE_DIR}/src violations)
  if(violations)
    string(REPLACE ";" "\n  " text "${violations}")
    message(FATAL_ERROR "includes that cross the folders' allowed arrows (cmake/architecture.cmake):\n  ${text}")
  endif()
  set(missing "")
  foreach(folder ${TQ_FOLDERS})
    tq_library_of(${folder} library)
    if(NOT library)
      continue()
    endif()
    get_target_property(links ${library} LINK_LIBRARIES)
    foreach(to ${TQ_INCLUDES_${folder}})
      tq_library_of(${to} wanted)
      if(NOT wanted)
        continue()  # a library that this build does not make (another backend's piece)
      endif()
      if(NOT wanted IN_LIST links)
        list(APPEND missing "${library} includes ${to}/ but does not link ${wanted}")
      endif()
    endforeach()
  endforeach()
  if(missing)
    string(REPLACE ";" "\n  " text "${missing}")
    message(FATAL_ERROR "libraries whose links differ from their includes:\n  ${text}")
  endif()
endfunction()

# A library of src/: its sources, and src/ as the root of its includes.
function(tq_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# A backend's library, tq_platform_<name>: its sources, linked with the layer,
# the kit and the shared parts it USES (pixels, posix, drawn_keys, out_of_memory...).
function(tq_backend name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tq_backend(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  tq_library(tq_platform_${name} ${arg_SOURCES})
  set(parts "")
  foreach(part ${arg_USES})
    if(NOT TARGET tq_platform_${part})
      message(FATAL_ERROR "tq_backend(${name}): no shared part tq_platform_${part} in this build")
    endif()
    list(APPEND parts tq_platform_${part})
  endforeach()
  target_link_libraries(tq_platform_${name} PUBLIC ${parts} tq_platform_kit tq_platform_layer)
endfunction()

# The tests of each backend that has a folder of its own under tests/ (which
# says in which builds they are made).
macro(tq_add_backend_tests)
  foreach(backend ${TQ_BACKENDS})
    if(EXISTS ${PROJECT_SOURCE_DIR}/tests/${backend}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/tests/${backend} ${PROJECT_BINARY_DIR}/tests/${backend})
    endif()
  endforeach()
endmacro()

# The game's executable over one backend: the program's main and its command
# line. What follows the backend goes first to add_executable (WIN32, more
# sources); MAIN <file> puts another entry in the place of src/main.cpp.
function(tq_game_executable name backend)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "MAIN" "")
  if(NOT arg_MAIN)
    set(arg_MAIN ${PROJECT_SOURCE_DIR}/src/main.cpp)
  endif()
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS} ${arg_MAIN} ${PROJECT_SOURCE_DIR}/src/command_line.cpp)
  target_link_libraries(${name} PRIVATE tq_game tq_friend ${backend} tq_platform_out_of_memory)
  target_compile_definitions(${name} PRIVATE TQ_VERSION="${PROJECT_VERSION}")
endfunction()

# Script mode, for the test: cmake -DSOURCE_ROOT=<src> -P architecture.cmake
if(CMAKE_SCRIPT_MODE_FILE AND SOURCE_ROOT)
  tq_check_arrows(${SOURCE_ROOT} violations)
  if(violations)
    string(REPLACE ";" "\n  " text "${violations}")
    message(FATAL_ERROR "includes that cross the folders' allowed arrows:\n  ${text}")
  endif()
  message(STATUS "every include of ${SOURCE_ROOT} follows the allowed arrows")
endif()
