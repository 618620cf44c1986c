# The browser build, configured with emscripten's toolchain (see scripts/web.sh).
#
# With TQ_BUILD_TESTS off it builds the page's game (src/platform/web); with it
# on, the core's unit tests and the replay tool for node, with C++ exceptions
# (the headless backend throws to end a run) and the real file system.
# TQ_WEB_DEPS is where cmake/web-deps.sh put giflib, libjpeg-turbo and
# googletest for wasm32; TQ_HOST_BUILD is a native build tree, whose generated
# pictures, beeps and icons the page and the tests use.
set(TQ_WEB_DEPS "" CACHE PATH "The wasm32 libraries made by cmake/web-deps.sh")
set(TQ_HOST_BUILD "" CACHE PATH "A native build tree with the generated resources")
if(NOT IS_DIRECTORY "${TQ_WEB_DEPS}/lib" OR NOT IS_DIRECTORY "${TQ_HOST_BUILD}/game/res")
  message(FATAL_ERROR "the browser build needs TQ_WEB_DEPS (cmake/web-deps.sh) and TQ_HOST_BUILD "
                      "(a native build with its resources); scripts/web.sh sets both")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TQ_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${TQ_WEB_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} ${TQ_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

if(TQ_BUILD_TESTS)
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                   -sALLOW_MEMORY_GROWTH=1)
endif()

# The layer, the shared parts and the backends (the page's, or the headless
# one for the tests), then the core.
foreach(dir platform runtime rules lcd input image host field game friend)
  add_subdirectory(src/${dir})
endforeach()

if(NOT TQ_BUILD_TESTS)
  if(TQ_BUILD_BENCH)
    add_subdirectory(bench/web)
  endif()
  tq_check_links()
  return()
endif()

# emscripten's loader takes node's fetch for a browser's; node runs without it.
find_program(TQ_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TQ_NODE} --no-experimental-fetch)
# The tests read the generated resources from <build>/game, as natively.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/game)
  file(CREATE_LINK ${TQ_HOST_BUILD}/game ${CMAKE_BINARY_DIR}/game SYMBOLIC)
endif()

enable_testing()
find_package(GTest REQUIRED CONFIG)
# One CTest test per test program, all its cases in one run of node: a start of
# node for each case would cost more than the cases do.
function(gtest_discover_tests target)
  add_test(NAME wasm.${target} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>)
endfunction()
add_subdirectory(tools/support)
foreach(dir runtime host input image lcd game platform pixels)
  add_subdirectory(tests/${dir})
endforeach()
tq_add_backend_tests()
include(${CMAKE_SOURCE_DIR}/tools/replay/replay.cmake)
tq_check_links()
