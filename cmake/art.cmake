# The art build: rasterises assets/art/*.svg into one PNG per frame and the frame index
# ${CMAKE_BINARY_DIR}/art/frames.json (scripts/art/build_art.py with rsvg-convert), which the game loads
# through CUPCAKE_ART_INDEX. Also the art tests: every frame the scenes name is drawn, the SVGs match
# their drawing script, the built index covers the scenes within the PNG budget.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_program(RSVG_CONVERT rsvg-convert)

set(CUPCAKE_ART_SOURCE ${CMAKE_SOURCE_DIR}/assets/art)
set(CUPCAKE_ART_DIR ${CMAKE_BINARY_DIR}/art)
set(CUPCAKE_ART_INDEX ${CUPCAKE_ART_DIR}/frames.json)
file(GLOB ART_SVGS CONFIGURE_DEPENDS ${CUPCAKE_ART_SOURCE}/*.svg)

if(RSVG_CONVERT)
  add_custom_command(
    OUTPUT ${CUPCAKE_ART_INDEX}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/art/build_art.py
            --src ${CUPCAKE_ART_SOURCE} --out ${CUPCAKE_ART_DIR} --rsvg ${RSVG_CONVERT}
    DEPENDS ${ART_SVGS} ${CUPCAKE_ART_SOURCE}/aliases.json ${CMAKE_SOURCE_DIR}/scripts/art/build_art.py
    COMMENT "Rasterising the art into ${CUPCAKE_ART_DIR}"
    VERBATIM)
  add_custom_target(art ALL DEPENDS ${CUPCAKE_ART_INDEX})
  if(TARGET cupcake)
    add_dependencies(cupcake art)
    target_compile_definitions(cupcake PRIVATE CUPCAKE_ART_INDEX="${CUPCAKE_ART_INDEX}")
  endif()
else()
  message(WARNING "rsvg-convert not found (Debian librsvg2-bin): the game draws placeholder boxes")
endif()

set(ART_CHECK ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/art/check_frames.py
    --scenes ${CMAKE_SOURCE_DIR}/assets/scenes --art ${CUPCAKE_ART_SOURCE})
add_test(NAME art.scene_frames_drawn COMMAND ${ART_CHECK})
add_test(NAME art.svgs_match_script
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/art/draw_art.py --check --out ${CUPCAKE_ART_SOURCE})
add_test(NAME art.checker COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/art/check_frames_test.py)
if(RSVG_CONVERT)
  add_test(NAME art.built_index_within_budget COMMAND ${ART_CHECK} --index ${CUPCAKE_ART_INDEX} --budget-mb 8)
endif()

# The looking tool: a scene at any screen size, with the built art (not part of the game).
if(RSVG_CONVERT AND TARGET cupcake_window)
  add_executable(art-shots ${CMAKE_SOURCE_DIR}/scripts/art/SceneShots.cpp)
  target_link_libraries(art-shots PRIVATE cupcake_game cupcake_headless cupcake_window)
  target_compile_definitions(art-shots PRIVATE CUPCAKE_ART_INDEX="${CUPCAKE_ART_INDEX}"
                             CUPCAKE_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
  add_dependencies(art-shots art)
  set_target_properties(art-shots PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
