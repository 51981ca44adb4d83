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

# Built for size, every file of it: each player downloads it whole on a
# phone's network. -Oz with link-time optimization over the game's own code
# (the libraries come from build-deps.sh built -Oz), then one more pass of
# binaryen's optimizer over the linked module (see docs/performance.md for
# what each step saves).
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
add_compile_options(-flto)
add_link_options(-flto)
# The readers refuse bad input by throwing inside themselves; without
# exceptions that can be caught, a broken save would kill the page instead.
# The browser's own exceptions cost less size than emulating them in JS.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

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
  # the path the list names, where the game opens it as on the desktop. The
  # later text faces (the CJK one) come in two cuts: the letters any
  # language shows (the names of the languages in their own scripts) in the
  # first download, and all of them in a file of its own that the page
  # fetches only for a language that needs them, and puts at the same path.
  set(font_list "${src}/assets/fonts.json")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${font_list}")
  file(READ "${font_list}" fonts_json)
  set(first "")
  set(later "")
  string(JSON faces LENGTH "${fonts_json}" text)
  math(EXPR last "${faces} - 1")
  foreach(i RANGE ${last})
    foreach(weight regular bold)
      string(JSON f ERROR_VARIABLE no GET "${fonts_json}" text ${i} ${weight})
      if(NOT f MATCHES "NOTFOUND$" AND NOT f STREQUAL "")
        if(i EQUAL 0)
          list(APPEND first "${f}")
        else()
          list(APPEND later "${f}")
        endif()
      endif()
    endforeach()
  endforeach()
  string(JSON f ERROR_VARIABLE no GET "${fonts_json}" emoji regular)
  set(emoji "")
  if(NOT f MATCHES "NOTFOUND$" AND NOT f STREQUAL "")
    set(emoji "${f}")
  endif()
  set(fonts "")
  set(installed_first "")
  set(installed_later "")
  foreach(font ${first} ${emoji} ${later})
    if(EXISTS "${font}")
      list(APPEND fonts "${font}")
      if(font IN_LIST first)
        list(APPEND installed_first "${font}")
      elseif(font IN_LIST later)
        list(APPEND installed_later "${font}")
      endif()
    else()
      message(WARNING "the font ${font} is not installed; the web build goes without it")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES fonts)
  list(REMOVE_DUPLICATES installed_later)
  set(cut_dir "${CMAKE_BINARY_DIR}/web-fonts")
  set(cut_fonts "")
  set(fetched_cuts "")
  set(preload "")
  set(fetched "")
  # The emoji face draws only the placeholder pictures: the page fetches it
  # right after the first frame, and the game draws them again with it.
  set(after "")
  foreach(font ${fonts})
    get_filename_component(name "${font}" NAME)
    list(APPEND cut_fonts "${cut_dir}/${name}")
    if(font STREQUAL "${emoji}")
      list(APPEND after "${cut_dir}/${name}=${font}")
      continue()
    endif()
    list(APPEND preload "SHELL:--preload-file ${cut_dir}/${name}@${font}")
    if(font IN_LIST installed_later)
      list(APPEND fetched_cuts "${cut_dir}/fetched/${name}")
      list(APPEND fetched "${cut_dir}/fetched/${name}=${font}")
    endif()
  endforeach()
  set(font_report "${cut_dir}/languages.json")
  file(GLOB_RECURSE text_files CONFIGURE_DEPENDS "${src}/assets/*.json" "${src}/src/content/*.cpp"
       "${src}/src/shell/*.cpp" "${src}/src/game/*.cpp" "${src}/src/engine/sdl/*.cpp"
       "${src}/src/engine/art/*.cpp")
  add_custom_command(OUTPUT ${cut_fonts} ${fetched_cuts} "${font_report}"
    COMMAND /usr/bin/python3 "${src}/web/subset_fonts.py" --out "${cut_dir}"
            --texts "${src}/assets" "${src}/src/content" "${src}/src/shell" "${src}/src/game" "${src}/src/engine/sdl"
                    "${src}/src/engine/art"
            --fonts ${fonts} --first ${installed_first} --later ${installed_later}
            --report "${font_report}" --tables "${src}/assets/localization.json"
    DEPENDS "${src}/web/subset_fonts.py" ${fonts} ${text_files}
    COMMENT "Cutting the fonts to the characters of the game's texts" VERBATIM)
  add_custom_target(wobblix_web_fonts DEPENDS ${cut_fonts} ${fetched_cuts} "${font_report}")

  file(GLOB WEB_SOURCES CONFIGURE_DEPENDS "${src}/src/engine/web/*.cpp")
  add_executable(wobblix_web "${src}/src/app/main/wobblix_web_main.cpp" ${WEB_SOURCES})
  add_dependencies(wobblix_web wobblix_web_fonts)
  target_link_libraries(wobblix_web PRIVATE wobblix_app)
  # Linked into a folder of its own; web/finish_page.mjs makes the page
  # from it.
  set(linked "${CMAKE_BINARY_DIR}/linked")
  set_target_properties(wobblix_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                        RUNTIME_OUTPUT_DIRECTORY "${linked}")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${src}/assets/*")
  set(page_inputs "${src}/web/shell.html" "${src}/src/engine/web/web_library.js"
                  "${src}/src/engine/web/web_pre.js" "${src}/src/engine/web/web_access_library.js"
                  "${src}/src/engine/web/web_access_pre.js" "${src}/src/engine/web/web_audio_library.js"
                  ${asset_files} ${cut_fonts})
  set_target_properties(wobblix_web PROPERTIES LINK_DEPENDS "${page_inputs}")
  target_link_options(wobblix_web PRIVATE
    "SHELL:--shell-file ${src}/web/shell.html"
    "SHELL:--js-library ${src}/src/engine/web/web_library.js"
    "SHELL:--pre-js ${src}/src/engine/web/web_pre.js"
    "SHELL:--js-library ${src}/src/engine/web/web_access_library.js"
    "SHELL:--js-library ${src}/src/engine/web/web_audio_library.js"
    "SHELL:--pre-js ${src}/src/engine/web/web_access_pre.js"
    "SHELL:--preload-file ${src}/assets@/assets"
    ${preload}
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sMINIFY_HTML=0
    # SDL's renderer draws with WebGL 1 as it stands: no extension is
    # enabled one by one while the context is made.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sEXPORTED_FUNCTIONS=_main,_wobblix_web_console,_wobblix_web_back,_wobblix_web_downloaded,_wobblix_web_frames,_wobblix_web_frame_ms,_wobblix_web_wake,_wobblix_web_fonts_arrived,_wobblix_web_access_tap,_wobblix_web_access_focus,_wobblix_web_audio_decoded
    -sEXPORTED_RUNTIME_METHODS=ccall
    -Oz)

  # The page: content-hashed file names, the files compressed ahead
  # (gzip and brotli), the manifest, the icons and the service worker,
  # whose file list and version follow every file of the page.
  file(GLOB icons CONFIGURE_DEPENDS "${src}/web/icons/*.png")
  find_program(WOBBLIX_NODE node REQUIRED)
  find_program(WOBBLIX_WASM_OPT wasm-opt REQUIRED)
  find_program(WOBBLIX_BROTLI brotli REQUIRED)
  set(fetched_args "")
  foreach(f ${fetched})
    list(APPEND fetched_args --fetched "${f}")
  endforeach()
  foreach(f ${after})
    list(APPEND fetched_args --after "${f}")
  endforeach()
  add_custom_command(OUTPUT "${out}/service-worker.js" "${out}/index.html"
    COMMAND "${WOBBLIX_WASM_OPT}" -Oz --converge --enable-bulk-memory --enable-sign-ext --enable-mutable-globals
            --enable-nontrapping-float-to-int --enable-exception-handling
            "${linked}/index.wasm" -o "${linked}/index.opt.wasm"
    COMMAND "${WOBBLIX_NODE}" "${src}/web/finish_page.mjs" --linked "${linked}" --out "${out}"
            --wasm index.opt.wasm --languages "${font_report}" --tables "${src}/assets/localization.json"
            --brotli "${WOBBLIX_BROTLI}" ${fetched_args}
    DEPENDS "$<TARGET_FILE:wobblix_web>" "${src}/web/finish_page.mjs" "${src}/web/service-worker.js"
            "${src}/assets/localization.json" "${font_report}" ${fetched_cuts} ${icons}
    COMMENT "Writing the page: hashed names, compressed files, the manifest and the service worker" VERBATIM)
  add_custom_target(wobblix_web_page ALL DEPENDS "${out}/service-worker.js")

  # The floor of the start-up benchmark (bench/measure_publish.mjs): a blank
  # SDL page with the same flags and libraries; not part of the page.
  add_executable(wobblix_web_floor "${src}/bench/floor/web_first_frame.cpp")
  target_link_libraries(wobblix_web_floor PRIVATE PkgConfig::SDL2)
  set_target_properties(wobblix_web_floor PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/floor")
  target_link_options(wobblix_web_floor PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
                      -sMINIFY_HTML=0 -Oz)
endfunction()
