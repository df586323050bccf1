# Fuzzing with libFuzzer (clang only): the scene-file loader and the script language, each over a
# copy of the platform and the game built with coverage, address and undefined-behaviour checks.
# Each fuzzer's CTest runs it for a short bounded time from the seed corpus (the real scene files
# and scripts). A long run, in a clang build B:
#   B/fuzz-scene -max_total_time=3600 -dict=fuzz/scene.dict B/fuzz-corpus/scene assets/scenes
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  return()
endif()

set(CUPCAKE_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
# The autoplay player is not fuzzed (and clang 14 cannot give coverage to its coroutines).
set(CUPCAKE_FUZZ_SOURCES ${PLATFORM_SOURCES} ${GAME_SOURCES})
list(FILTER CUPCAKE_FUZZ_SOURCES EXCLUDE REGEX "/src/autoplay/")
add_library(cupcake_fuzz_engine STATIC ${CUPCAKE_FUZZ_SOURCES})
target_include_directories(cupcake_fuzz_engine PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(cupcake_fuzz_engine PUBLIC nlohmann_json::nlohmann_json)
target_compile_options(cupcake_fuzz_engine PRIVATE ${CUPCAKE_FUZZ_FLAGS})

set(CUPCAKE_FUZZ_SEEDS_scene ${CMAKE_SOURCE_DIR}/assets/scenes ${CMAKE_SOURCE_DIR}/tests/fixtures/bad/scenes
    ${CMAKE_SOURCE_DIR}/tests/fixtures/run/scenes ${CMAKE_SOURCE_DIR}/fuzz/seeds/scene)
set(CUPCAKE_FUZZ_SEEDS_script ${CMAKE_SOURCE_DIR}/tests/runs ${CMAKE_SOURCE_DIR}/tests/fixtures/run
    ${CMAKE_SOURCE_DIR}/fuzz/seeds/script)

foreach(name scene script)
  if(name STREQUAL "scene")
    set(source ${CMAKE_SOURCE_DIR}/fuzz/SceneFileFuzz.cpp)
  else()
    set(source ${CMAKE_SOURCE_DIR}/fuzz/ScriptFuzz.cpp)
  endif()
  add_executable(fuzz-${name} ${source})
  target_compile_options(fuzz-${name} PRIVATE ${CUPCAKE_FUZZ_FLAGS})
  target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz-${name} PRIVATE cupcake_fuzz_engine)
  target_compile_definitions(fuzz-${name} PRIVATE CUPCAKE_ASSETS_DIR="${CUPCAKE_ASSETS_DIR}")
  set_target_properties(fuzz-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # New inputs go to the build folder's corpus; the seed folders are only read.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  add_test(NAME fuzz.${name}
           COMMAND fuzz-${name} -max_total_time=20 -timeout=10 -rss_limit_mb=1024
                   -dict=${CMAKE_SOURCE_DIR}/fuzz/${name}.dict -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-
                   ${CMAKE_BINARY_DIR}/fuzz-corpus/${name} ${CUPCAKE_FUZZ_SEEDS_${name}})
  # Leaks are findings here, whatever the sanitizer build's other tests are run with.
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
endforeach()
