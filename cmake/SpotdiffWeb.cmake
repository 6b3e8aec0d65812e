# The browser build: where its libraries are, and how the static site in the build folder is put
# together from the desktop build's content.

set(SPOTDIFF_WEB_DEPS ${PROJECT_SOURCE_DIR}/build-web/deps CACHE PATH
    "The libraries built for the browser by scripts/build-web-deps")
set(SPOTDIFF_WEB_ASSETS ${PROJECT_SOURCE_DIR}/build/assets CACHE PATH
    "The game's content, made by the desktop build's tools")
set(SPOTDIFF_WEB_ICONS ${PROJECT_SOURCE_DIR}/build/icons CACHE PATH
    "The page's home-screen icons, drawn by the desktop build's uiart")

if(NOT EXISTS ${SPOTDIFF_WEB_DEPS}/.complete)
  message(FATAL_ERROR "No libraries for the browser in ${SPOTDIFF_WEB_DEPS}: "
                      "run scripts/build-web-deps (`make web` does).")
endif()

# New libraries (their recipe changed, so build-web/deps points elsewhere) make the pkg-config
# results this build remembers stale: they are looked up again.
get_filename_component(_web_deps_real ${SPOTDIFF_WEB_DEPS} REALPATH)
if(NOT _web_deps_real STREQUAL SPOTDIFF_WEB_DEPS_SEEN)
  get_cmake_property(_cached CACHE_VARIABLES)
  foreach(var ${_cached})
    if(var MATCHES "^(__pkg_config_checked_|pkgcfg_lib_)")
      unset(${var} CACHE)
    endif()
  endforeach()
  set(SPOTDIFF_WEB_DEPS_SEEN ${_web_deps_real} CACHE INTERNAL "The libraries the last configure used")
endif()

# Threads or none, and how C++ code throws, are the libraries' choice (scripts/build-web-deps
# --threads --exceptions): every object of a module is compiled the same way, ours too.
file(STRINGS ${SPOTDIFF_WEB_DEPS}/.complete _web_deps_threads REGEX "^threads=")
file(STRINGS ${SPOTDIFF_WEB_DEPS}/.complete _web_deps_exceptions REGEX "^exceptions=")
if(_web_deps_threads STREQUAL "threads=1")
  set(SPOTDIFF_WEB_THREADS ON)
  add_compile_options(-pthread)
  add_link_options(-pthread)
else()
  set(SPOTDIFF_WEB_THREADS OFF)
endif()
if(_web_deps_exceptions STREQUAL "exceptions=wasm")
  set(SPOTDIFF_WEB_EXCEPTIONS -fwasm-exceptions)
else()
  set(SPOTDIFF_WEB_EXCEPTIONS -fexceptions)
endif()
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${SPOTDIFF_WEB_EXCEPTIONS}>)
add_link_options(${SPOTDIFF_WEB_EXCEPTIONS})
message(STATUS "Browser build with threads: ${SPOTDIFF_WEB_THREADS}; "
               "exceptions: ${SPOTDIFF_WEB_EXCEPTIONS}")

# emcc's JavaScript passes need Debian's node modules, which a node from elsewhere does not look
# for by itself: set for the configure checks here, and for every link at build time.
set(SPOTDIFF_WEB_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${SPOTDIFF_WEB_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${SPOTDIFF_WEB_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${SPOTDIFF_WEB_NODE_PATH})

# Every find_package and pkg-config look-up sees the browser's libraries only.
list(PREPEND CMAKE_FIND_ROOT_PATH ${SPOTDIFF_WEB_DEPS})
list(PREPEND CMAKE_PREFIX_PATH ${SPOTDIFF_WEB_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} ${SPOTDIFF_WEB_DEPS}/lib/pkgconfig:${SPOTDIFF_WEB_DEPS}/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The content the page fetches when the game needs it rather than before the first frame: each
# level's pictures, and the music (which a browser plays only after the first touch anyway).
# They sit in the site under assets/ with the same path as in the game's file system, so a file's
# address is its path.
set(SPOTDIFF_WEB_ON_DEMAND Images/*_top.png Images/*_bottom.png Audio/background_music_*.wav)

# spotdiff_web_site(): the target `web_site`, which puts the game's content into the site:
# spotdiff.data with its loader spotdiff.data.js (everything but the on-demand files, mounted at
# /assets before main() runs), and the on-demand files under assets/.
function(spotdiff_web_site)
  if(NOT EXISTS ${SPOTDIFF_WEB_ASSETS}/LevelsConfig.json)
    message(FATAL_ERROR "No game content in ${SPOTDIFF_WEB_ASSETS}: the browser build takes it "
                        "from the desktop build, so build that first (`make build`).")
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)

  file(GLOB_RECURSE content CONFIGURE_DEPENDS RELATIVE ${SPOTDIFF_WEB_ASSETS}
       ${SPOTDIFF_WEB_ASSETS}/*)
  set(on_demand)
  set(excludes)
  foreach(pattern ${SPOTDIFF_WEB_ON_DEMAND})
    list(APPEND excludes "*/${pattern}")
    file(GLOB matches RELATIVE ${SPOTDIFF_WEB_ASSETS} ${SPOTDIFF_WEB_ASSETS}/${pattern})
    list(APPEND on_demand ${matches})
  endforeach()
  set(packaged ${content})
  list(REMOVE_ITEM packaged ${on_demand})
  list(TRANSFORM packaged PREPEND ${SPOTDIFF_WEB_ASSETS}/)

  set(site ${PROJECT_BINARY_DIR})
  add_custom_command(
    OUTPUT ${site}/spotdiff.data ${site}/spotdiff.data.js
    COMMAND ${Python3_EXECUTABLE} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py
            ${site}/spotdiff.data --preload ${SPOTDIFF_WEB_ASSETS}@/assets
            --exclude ${excludes} --js-output=${site}/spotdiff.data.js --no-node
    DEPENDS ${packaged}
    COMMENT "Packing the game's shared content into spotdiff.data"
    VERBATIM)

  set(copied)
  foreach(rel ${on_demand})
    add_custom_command(
      OUTPUT ${site}/assets/${rel}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SPOTDIFF_WEB_ASSETS}/${rel}
              ${site}/assets/${rel}
      DEPENDS ${SPOTDIFF_WEB_ASSETS}/${rel}
      VERBATIM)
    list(APPEND copied ${site}/assets/${rel})
  endforeach()

  add_custom_target(web_site ALL DEPENDS ${site}/spotdiff.data ${site}/spotdiff.data.js ${copied})
  if(TARGET spotdiff)
    add_dependencies(spotdiff web_site)
  endif()
endfunction()
