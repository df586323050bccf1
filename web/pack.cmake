# Lays out the folder that the web build packs into cupcake.data: the scene files, the settings,
# the built art (PNGs and frames.json) and the rendered sounds (*.wav, and lengths.txt: every clip's
# length), as /assets/... inside the page's file system.
# Run with -DROOT=<repository> -DPACK_DIR=<folder> [-DART_DIR=<built art folder>] [-DSOUNDS_DIR=<folder>].
file(REMOVE_RECURSE ${PACK_DIR}/assets)
file(MAKE_DIRECTORY ${PACK_DIR}/assets/scenes)
file(GLOB scenes ${ROOT}/assets/scenes/*.json)
file(COPY ${scenes} DESTINATION ${PACK_DIR}/assets/scenes)
file(COPY ${ROOT}/assets/settings.json DESTINATION ${PACK_DIR}/assets)
if(ART_DIR AND EXISTS ${ART_DIR})
  file(GLOB art ${ART_DIR}/*.png ${ART_DIR}/*.json)
  if(art)
    file(COPY ${art} DESTINATION ${PACK_DIR}/assets/art)
  endif()
endif()
if(SOUNDS_DIR AND EXISTS ${SOUNDS_DIR})
  file(GLOB sounds ${SOUNDS_DIR}/*.wav ${SOUNDS_DIR}/lengths.txt)
  file(MAKE_DIRECTORY ${PACK_DIR}/assets/sounds)
  if(sounds)
    file(COPY ${sounds} DESTINATION ${PACK_DIR}/assets/sounds)
  endif()
endif()
file(TOUCH ${PACK_DIR}/stamp)
