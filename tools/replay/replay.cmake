# replay: the game on the headless backend with a fixed deal and held keys,
# printing every screen event and beep with its virtual time. Included by
# tools/CMakeLists.txt and by the browser build (cmake/web.cmake), so that the
# program lands in <build>/tools either way.
add_executable(replay ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp ${CMAKE_CURRENT_LIST_DIR}/trace_observer.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/key_script.cpp)
target_link_libraries(replay PRIVATE tq_game tq_platform_headless)
target_include_directories(replay PRIVATE ${PROJECT_SOURCE_DIR}/tools)
set_target_properties(replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
