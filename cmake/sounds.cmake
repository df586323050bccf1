# The sound build: the game's sound recipes (cupcake_sounds, never linked into the game), the host
# tool that renders them, and its run into ${CMAKE_BINARY_DIR}/sounds/<name>.wav with clips.txt as
# the stamp. Rebuilt whenever a recipe changes (the tool depends on them). The game loads the folder
# through CUPCAKE_SOUNDS_DIR.
file(GLOB SOUND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/sounds/*.cpp)
add_library(cupcake_sounds STATIC ${SOUND_SOURCES})
target_link_libraries(cupcake_sounds PUBLIC cupcake_platform)

add_executable(render-sounds ${CMAKE_SOURCE_DIR}/src/sounds/tool/RenderSounds.cpp)
target_link_libraries(render-sounds PRIVATE cupcake_sounds Threads::Threads)

set(CUPCAKE_SOUNDS_DIR ${CMAKE_BINARY_DIR}/sounds)
add_custom_command(
  OUTPUT ${CUPCAKE_SOUNDS_DIR}/clips.txt
  COMMAND render-sounds ${CUPCAKE_SOUNDS_DIR}
  DEPENDS render-sounds
  COMMENT "Rendering the sounds into ${CUPCAKE_SOUNDS_DIR}"
  VERBATIM)
add_custom_target(sounds ALL DEPENDS ${CUPCAKE_SOUNDS_DIR}/clips.txt)

# Everything that loads the sound folder waits for it.
function(cupcake_uses_sounds target)
  add_dependencies(${target} sounds)
  target_compile_definitions(${target} PRIVATE CUPCAKE_SOUNDS_DIR="${CUPCAKE_SOUNDS_DIR}")
endfunction()
