# wings.cmake -- which wing of the controller's class may call which, read
# from the links of the game library's objects (nm), not from its includes:
# the four folders share one class, so every member is one include away.
# Run as a test:
#   cmake -DNM=<nm> -DOBJECTS=<object|object|...> -P wings.cmake
#
# Kept:
# - the game reaches the shell only to save or drop the level in progress,
#   to leave for the level list and to ask for a rating at a level's end;
# - the content reaches the game only through the table of level sections
#   and the content-fault log, and neither the shell nor the aids.
# The table of press handlers (game/main_script.cpp) names every handler of
# every wing by design and is left out.

set(kGameToShell "SaveLevelInProgress|DropLevelInProgress|GoToLevelSelectMenu|BtnRate")
set(kContentToGame "levelSection|registerLevelSection|LogFault")

string(REPLACE "|" ";" objects "${OBJECTS}")
set(defined "")
foreach(object ${objects})
  string(REGEX MATCH "/src/([a-z]+)/" _ "${object}")
  set(wing "${CMAKE_MATCH_1}")
  execute_process(COMMAND ${NM} -P "${object}" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${object}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${out}")
  foreach(line ${lines})
    if(line MATCHES "^([^ ]+) ([TDBR]) ")
      set(wing_of_${CMAKE_MATCH_1} ${wing})
    elseif(line MATCHES "^([^ ]+) U")
      get_filename_component(name "${object}" NAME)
      list(APPEND needs_${wing} "${CMAKE_MATCH_1}@${name}")
    endif()
  endforeach()
  list(APPEND wings ${wing})
endforeach()
list(REMOVE_DUPLICATES wings)

set(faults "")
foreach(wing ${wings})
  foreach(need ${needs_${wing}})
    string(REPLACE "@" ";" parts "${need}")
    list(GET parts 0 symbol)
    list(GET parts 1 object)
    set(to "${wing_of_${symbol}}")
    if(to STREQUAL "" OR to STREQUAL wing)
      continue()
    endif()
    set(bad FALSE)
    if(wing STREQUAL "game" AND to STREQUAL "shell" AND NOT object STREQUAL "main_script.cpp.o" AND
       NOT symbol MATCHES "[0-9](${kGameToShell})E")
      set(bad TRUE)
    elseif(wing STREQUAL "content" AND (to STREQUAL "shell" OR to STREQUAL "aids"))
      set(bad TRUE)
    elseif(wing STREQUAL "content" AND to STREQUAL "game" AND NOT symbol MATCHES "[0-9](${kContentToGame})E")
      set(bad TRUE)
    endif()
    if(bad)
      execute_process(COMMAND c++filt "${symbol}" OUTPUT_VARIABLE shown OUTPUT_STRIP_TRAILING_WHITESPACE
                      ERROR_QUIET)
      if(shown STREQUAL "")
        set(shown "${symbol}")
      endif()
      list(APPEND faults "src/${wing}/${object} reaches ${shown} of src/${to}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(REMOVE_DUPLICATES faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "calls between the wings that the house keeps out:\n${text}")
endif()
list(LENGTH wings count)
message(STATUS "${count} wings, their calls as kept")
