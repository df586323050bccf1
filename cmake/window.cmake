# The window backend: SDL2 for the window, input and GL context; the GL ES 2 renderer itself is in the
# platform and loads its GL functions through SDL, so nothing links a GL library directly. Also the
# render tests (golden pictures, every scene drawn) and the render benchmark.
find_package(SDL2 QUIET)
if(NOT SDL2_FOUND)
  message(STATUS "SDL2 not found: building the game without its window")
  return()
endif()

file(GLOB WINDOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backend/sdl/*.cpp)
add_library(cupcake_window STATIC ${WINDOW_SOURCES})
target_link_libraries(cupcake_window PUBLIC cupcake_platform cupcake_audio SDL2::SDL2)
target_link_libraries(cupcake PRIVATE cupcake_window)
target_compile_definitions(cupcake PRIVATE CUPCAKE_WINDOW=1)

find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB RENDER_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/render/*.cpp)
if(RENDER_TESTS)
  add_executable(render_tests ${RENDER_TESTS})
  target_link_libraries(render_tests PRIVATE cupcake_window cupcake_headless GTest::gtest_main)
  target_compile_definitions(render_tests PRIVATE
    CUPCAKE_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/render/golden")
  gtest_discover_tests(render_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endif()

# Every scene file loads, runs three seconds and is drawn offscreen without an error line.
file(GLOB SCENE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/*.json)
foreach(scene_file ${SCENE_FILES})
  get_filename_component(scene_name ${scene_file} NAME_WE)
  string(REGEX MATCH "^[0-9]+" scene_index ${scene_name})
  if(scene_index STREQUAL "")
    continue()
  endif()
  add_test(NAME render_scene_${scene_name}
    COMMAND cupcake --headless --scene ${scene_index} --frames 180
            --shot ${CMAKE_BINARY_DIR}/scene-shots/${scene_name}.png)
  set_tests_properties(render_scene_${scene_name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen" FAIL_REGULAR_EXPRESSION "error:")
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/scene-shots)

find_package(benchmark QUIET)
if(benchmark_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/bench/render/RenderBench.cpp)
  add_executable(bench-render ${CMAKE_SOURCE_DIR}/bench/render/RenderBench.cpp)
  target_link_libraries(bench-render PRIVATE cupcake_window benchmark::benchmark)
  set_target_properties(bench-render PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
