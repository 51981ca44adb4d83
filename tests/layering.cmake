# layering.cmake -- which room may include which: every arrow points down
# towards src/platform. Run as a test: cmake -DSRC=<src dir> -P layering.cmake
#
# Each rule: a room, then the rooms (and system headers) it must not include.
set(rules
    "platform|engine game content aids shell host tools app <SDL"
    "engine|game content aids shell host tools app"
    "engine/synth|engine/sdl engine/headless engine/web game content aids shell host tools app <SDL <emscripten"
    "game|engine content aids shell host tools app <SDL"
    "content|engine host tools app <SDL"
    "aids|engine host tools app <SDL"
    "shell|engine host tools app <SDL"
    "host|tools app"
    "tools|app")

set(faults "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 room)
  list(GET parts 1 forbidden)
  string(REPLACE " " ";" forbidden "${forbidden}")
  file(GLOB_RECURSE files "${SRC}/${room}/*.h" "${SRC}/${room}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      foreach(other ${forbidden})
        if(other MATCHES "^<")
          set(pattern "${other}")
        else()
          set(pattern "\"${other}/")
        endif()
        string(FIND "${line}" "${pattern}" at)
        if(NOT at EQUAL -1)
          file(RELATIVE_PATH rel "${SRC}/.." "${file}")
          string(STRIP "${line}" line)
          list(APPEND faults "${rel}: ${line} (src/${room} must not reach ${other})")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "includes that point up or sideways:\n${text}")
endif()
