# Writes the site's service worker from web/sw.js: the list of the site's files and a stamp made
# from their contents, so that each build of the game gets a cache of its own.
# Run with -DSITE_DIR=<site> -DSOURCE=<sw.js> -DFILES=<files of the site, relative>.
set(stamp_input "")
set(quoted "")
foreach(file IN LISTS FILES)
  if(NOT file STREQUAL "./")
    file(SHA256 ${SITE_DIR}/${file} hash)
    string(APPEND stamp_input "${file} ${hash}\n")
  endif()
  if(quoted)
    string(APPEND quoted ", ")
  endif()
  string(APPEND quoted "\"${file}\"")
endforeach()
string(SHA256 stamp "${stamp_input}")
string(SUBSTRING ${stamp} 0 16 CUPCAKE_SITE_STAMP)
set(CUPCAKE_SITE_FILES "${quoted}")
configure_file(${SOURCE} ${SITE_DIR}/sw.js @ONLY)
