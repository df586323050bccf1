# Sound output: the OpenAL device and its silent fallback, each with the player's mute switch (cupcake_audio),
# for the window backend to link. Without OpenAL the library still builds, and the game plays
# silently. Its tests run on OpenAL's null output, so they need no sound card.
find_package(OpenAL QUIET)

file(GLOB CUPCAKE_AUDIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../src/backend/audio/*.cpp)
add_library(cupcake_audio STATIC ${CUPCAKE_AUDIO_SOURCES})
target_link_libraries(cupcake_audio PUBLIC cupcake_platform)
if(NOT OPENAL_FOUND)
  message(STATUS "OpenAL not found: the game will play silently (install libopenal-dev)")
  return()
endif()
# The sources include <AL/al.h>: the folder above the one the finder reports.
get_filename_component(CUPCAKE_OPENAL_ROOT ${OPENAL_INCLUDE_DIR} DIRECTORY)
target_include_directories(cupcake_audio PRIVATE ${CUPCAKE_OPENAL_ROOT})
target_link_libraries(cupcake_audio PRIVATE ${OPENAL_LIBRARY})

file(GLOB CUPCAKE_AUDIO_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../tests/audio/*.cpp)
if(CUPCAKE_AUDIO_TESTS)
  if(NOT TARGET GTest::gtest_main)
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
  add_executable(audio_tests ${CUPCAKE_AUDIO_TESTS})
  target_link_libraries(audio_tests PRIVATE cupcake_audio GTest::gtest_main)
  cupcake_uses_sounds(audio_tests)
  gtest_discover_tests(audio_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
endif()
