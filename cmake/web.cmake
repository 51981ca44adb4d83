# web.cmake -- the browser build: the same game on the SDL backend, linked
# against the libraries cmake/build-deps.sh built for the web. Included by the
# top-level CMakeLists.txt when configured through emcmake.

set(WOBBLIX_WEB_DEPS "" CACHE PATH "The prefix `cmake/build-deps.sh web` printed")
if(NOT WOBBLIX_WEB_DEPS OR NOT EXISTS "${WOBBLIX_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "WOBBLIX_WEB_DEPS must name the prefix `cmake/build-deps.sh web` printed (run ./dev web)")
endif()
set(D "${WOBBLIX_WEB_DEPS}")

# nlohmann-json is headers only: Debian's copy serves the web build as it
# stands, from a folder of its own so no other system header comes along.
find_path(WOBBLIX_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY "${WOBBLIX_NLOHMANN_DIR}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/web-include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${CMAKE_BINARY_DIR}/web-include")

# The same target names the desktop build gets from pkg-config.
add_library(PkgConfig::PNG INTERFACE IMPORTED)
target_include_directories(PkgConfig::PNG INTERFACE "${D}/include")
target_link_libraries(PkgConfig::PNG INTERFACE "${D}/lib/libpng16.a" "${D}/lib/libz.a")
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${D}/include/SDL2" "${D}/include")
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${D}/lib/libSDL2_ttf.a" "${D}/lib/libSDL2_mixer.a" "${D}/lib/libSDL2_image.a" "${D}/lib/libSDL2.a"
  "${D}/lib/libfreetype.a" "${D}/lib/libpng16.a" "${D}/lib/libz.a")
set(SDL2_FOUND ON)

set(WOBBLIX_TESTS OFF)
set(WOBBLIX_BENCH OFF)
set(WOBBLIX_FUZZ OFF)

# ---------------------------------------------------------------- the page
# Called from the top-level CMakeLists.txt once the game's libraries exist.
function(wobblix_add_web_page)
  set(WOBBLIX_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page is written")
  set(out "${WOBBLIX_WEB_OUT}")
  set(src "${CMAKE_SOURCE_DIR}")

  # The fonts are the ones assets/fonts.json lists; each is cut to the
  # characters of the game's texts and placed in the page's file system at
  # the path the list names, where the game opens it as on the desktop.
  set(font_list "${src}/assets/fonts.json")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${font_list}")
  file(READ "${font_list}" fonts_json)
  set(listed "")
  string(JSON faces LENGTH "${fonts_json}" text)
  math(EXPR last "${faces} - 1")
  foreach(i RANGE ${last})
    foreach(weight regular bold)
      string(JSON f ERROR_VARIABLE no GET "${fonts_json}" text ${i} ${weight})
      if(NOT f MATCHES "NOTFOUND$" AND NOT f STREQUAL "")
        list(APPEND listed "${f}")
      endif()
    endforeach()
  endforeach()
  string(JSON f ERROR_VARIABLE no GET "${fonts_json}" emoji regular)
  if(NOT f MATCHES "NOTFOUND$" AND NOT f STREQUAL "")
    list(APPEND listed "${f}")
  endif()
  set(fonts "")
  foreach(font ${listed})
    if(EXISTS "${font}")
      list(APPEND fonts "${font}")
    else()
      message(WARNING "the font ${font} is not installed; the web build goes without it")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES fonts)
  set(cut_dir "${CMAKE_BINARY_DIR}/web-fonts")
  set(cut_fonts "")
  set(preload "")
  foreach(font ${fonts})
    get_filename_component(name "${font}" NAME)
    list(APPEND cut_fonts "${cut_dir}/${name}")
    list(APPEND preload "SHELL:--preload-file ${cut_dir}/${name}@${font}")
  endforeach()
  file(GLOB_RECURSE text_files CONFIGURE_DEPENDS "${src}/assets/*.json" "${src}/src/content/*.cpp"
       "${src}/src/shell/*.cpp" "${src}/src/game/*.cpp" "${src}/src/engine/sdl/*.cpp"
       "${src}/src/engine/art/*.cpp")
  add_custom_command(OUTPUT ${cut_fonts}
    COMMAND /usr/bin/python3 "${src}/web/subset_fonts.py" --out "${cut_dir}"
            --texts "${src}/assets" "${src}/src/content" "${src}/src/shell" "${src}/src/game" "${src}/src/engine/sdl"
                    "${src}/src/engine/art"
            --fonts ${fonts}
    DEPENDS "${src}/web/subset_fonts.py" ${fonts} ${text_files}
    COMMENT "Cutting the fonts to the characters of the game's texts" VERBATIM)
  add_custom_target(wobblix_web_fonts DEPENDS ${cut_fonts})

  file(GLOB WEB_SOURCES CONFIGURE_DEPENDS "${src}/src/engine/web/*.cpp")
  add_executable(wobblix_web "${src}/src/app/main/wobblix_web_main.cpp" ${WEB_SOURCES})
  add_dependencies(wobblix_web wobblix_web_fonts)
  target_link_libraries(wobblix_web PRIVATE wobblix_app)
  set_target_properties(wobblix_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                        RUNTIME_OUTPUT_DIRECTORY "${out}")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${src}/assets/*")
  set(page_inputs "${src}/web/shell.html" "${src}/src/engine/web/web_library.js"
                  "${src}/src/engine/web/web_pre.js" "${src}/src/engine/web/web_access_library.js"
                  "${src}/src/engine/web/web_access_pre.js" ${asset_files} ${cut_fonts})
  set_target_properties(wobblix_web PROPERTIES LINK_DEPENDS "${page_inputs}")
  target_link_options(wobblix_web PRIVATE
    "SHELL:--shell-file ${src}/web/shell.html"
    "SHELL:--js-library ${src}/src/engine/web/web_library.js"
    "SHELL:--pre-js ${src}/src/engine/web/web_pre.js"
    "SHELL:--js-library ${src}/src/engine/web/web_access_library.js"
    "SHELL:--pre-js ${src}/src/engine/web/web_access_pre.js"
    "SHELL:--preload-file ${src}/assets@/assets"
    ${preload}
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sMINIFY_HTML=0
    -sEXPORTED_FUNCTIONS=_main,_wobblix_web_console,_wobblix_web_back,_wobblix_web_downloaded,_wobblix_web_frames,_wobblix_web_frame_ms,_wobblix_web_access_tap,_wobblix_web_access_focus
    -sEXPORTED_RUNTIME_METHODS=ccall
    -O2)

  # The manifest, the icons and the service worker, whose file list and
  # version follow every file of the page.
  file(GLOB icons CONFIGURE_DEPENDS "${src}/web/icons/*.png")
  find_program(WOBBLIX_NODE node REQUIRED)
  add_custom_command(OUTPUT "${out}/service-worker.js" "${out}/manifest.webmanifest"
    COMMAND "${WOBBLIX_NODE}" "${src}/web/finish_page.mjs" "${out}"
    DEPENDS "$<TARGET_FILE:wobblix_web>" "${src}/web/finish_page.mjs" "${src}/web/service-worker.js" ${icons}
    COMMENT "Writing the manifest and the service worker" VERBATIM)
  add_custom_target(wobblix_web_page ALL DEPENDS "${out}/service-worker.js")
endfunction()
