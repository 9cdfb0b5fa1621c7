# The include check finds each break planted in planted/ and nothing else:
#   cmake -DCHECKER=tools/check-includes -DPYTHON=python3 -P check_planted.cmake
execute_process(COMMAND "${PYTHON}" "${CHECKER}" "${CMAKE_CURRENT_LIST_DIR}/planted"
                RESULT_VARIABLE code ERROR_VARIABLE out OUTPUT_VARIABLE out)
set(expected
  "board/uses_host.cpp:1: board/ includes \"host/win32.h\""
  "host/window.cpp:1: <SDL.h> outside host/sdl/"
  "host/window.cpp:2: host/ includes \"shell/3dstart.h\""
  "a circle of includes: events/first -> events/second -> events/first")
if(code EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with planted breaks")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
list(LENGTH lines found)
list(LENGTH expected wanted)
foreach(line IN LISTS expected)
  list(FIND lines "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not found: ${line}\nthe check said:\n${out}")
  endif()
endforeach()
if(NOT found EQUAL wanted)
  message(FATAL_ERROR "more than the planted breaks:\n${out}")
endif()
