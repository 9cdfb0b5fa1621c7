# The include check finds each break planted in planted/ and nothing else:
#   cmake -DCHECKER=tools/check-includes -DPYTHON=python3 -P check_planted.cmake
execute_process(COMMAND "${PYTHON}" "${CHECKER}" "${CMAKE_CURRENT_LIST_DIR}/planted"
                RESULT_VARIABLE code ERROR_VARIABLE out OUTPUT_VARIABLE out)
# Each line a break planted in planted/; the rest of planted/ keeps the
# rules (SDL in host/sdl/, the Windows API in files/ and host/win32/, the
# game's folders including each other both ways) and must pass.
set(expected
  "board/uses_host.cpp:1: board/ includes \"host/window_api.h\""
  "events/journal.cpp:1: events/ includes \"files/output_file.h\""
  "host/messages.cpp:1: host/ includes \"host/sdl/keys_sdl.h\""
  "host/messages.cpp:2: host/ includes \"sdl/keys_sdl.h\" (host/sdl/keys_sdl.h)"
  "host/window.cpp:1: <SDL.h> outside host/sdl/"
  "host/window.cpp:2: host/ includes <shell/winstuff.h>"
  "host/web/backend_web.cpp:1: <SDL.h> outside host/sdl/"
  "host/web/backend_web.cpp:2: host/web/ includes \"host/sdl/keys_sdl.h\""
  "shell/winstuff.cpp:1: <SDL2/SDL.h> outside host/sdl/"
  "shell/winstuff.cpp:2: game includes \"host/sdl/keys_sdl.h\""
  "shell/winstuff.cpp:5: <windows.h> outside files/ host/win32/"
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
