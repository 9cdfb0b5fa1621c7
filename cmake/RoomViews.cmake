# Each room's view of the source tree, made from the rules in
# cmake/rooms.txt (which tools/check-includes reads too): a folder of links
# in the build tree, room-views/<room> ("host/sdl" as host_sdl), holding
# the room's folders and those of the rooms it sees, and nothing else. A
# folder that holds a room of its own (host/ holds host/sdl/) is linked
# entry by entry without it. The views are made again at each configure;
# a file added to a folder linked entry by entry configures again.

set(QTX_ROOM_RULES "${CMAKE_SOURCE_DIR}/cmake/rooms.txt")
set(QTX_ROOM_VIEWS "${CMAKE_BINARY_DIR}/room-views")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QTX_ROOM_RULES}")

# Reads the rules: QTX_ROOMS (the rooms' names), QTX_ROOM_FOLDERS_<room>,
# QTX_ROOM_SEES_<room> and QTX_ALL_ROOM_FOLDERS. Headers' patterns (<...>)
# are the checker's alone.
file(STRINGS "${QTX_ROOM_RULES}" qtx_rule_lines)
set(QTX_ROOMS "")
foreach(line IN LISTS qtx_rule_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  elseif(line MATCHES "^([A-Za-z0-9_/]+)[ \t]*=(.*)$")
    set(group "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "[^ \t]+" folders "${CMAKE_MATCH_2}")
    set(QTX_ROOM_FOLDERS_${group} ${folders})
  elseif(line MATCHES "^([A-Za-z0-9_/]+):(.*)$")
    set(room "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "[^ \t]+" sees "${CMAKE_MATCH_2}")
    list(FILTER sees EXCLUDE REGEX "^<")
    list(APPEND QTX_ROOMS "${room}")
    set(QTX_ROOM_SEES_${room} ${sees})
  else()
    message(FATAL_ERROR "${QTX_ROOM_RULES}: not a rule: ${line}")
  endif()
endforeach()
set(QTX_ALL_ROOM_FOLDERS "")
foreach(room IN LISTS QTX_ROOMS)
  if(NOT DEFINED QTX_ROOM_FOLDERS_${room})
    set(QTX_ROOM_FOLDERS_${room} "${room}")
  endif()
  list(APPEND QTX_ALL_ROOM_FOLDERS ${QTX_ROOM_FOLDERS_${room}})
endforeach()

# Links the source tree's PATH into VIEW: whole, or entry by entry where a
# room's folder lies inside it, leaving that folder out.
function(qtx_link_into_view view path)
  set(inner FALSE)
  foreach(folder IN LISTS QTX_ALL_ROOM_FOLDERS)
    string(FIND "${folder}" "${path}/" at)
    if(at EQUAL 0)
      set(inner TRUE)
    endif()
  endforeach()
  if(NOT inner)
    get_filename_component(parent "${view}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${path}" "${view}/${path}" SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY "${view}/${path}")
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE "${CMAKE_SOURCE_DIR}"
       "${CMAKE_SOURCE_DIR}/${path}/*")
  foreach(entry IN LISTS entries)
    if(NOT entry IN_LIST QTX_ALL_ROOM_FOLDERS)
      qtx_link_into_view("${view}" "${entry}")
    endif()
  endforeach()
endfunction()

function(qtx_view_of var room)
  string(REPLACE "/" "_" name "${room}")
  set(${var} "${QTX_ROOM_VIEWS}/${name}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${QTX_ROOM_VIEWS}")
foreach(room IN LISTS QTX_ROOMS)
  set(folders ${QTX_ROOM_FOLDERS_${room}})
  foreach(seen IN LISTS QTX_ROOM_SEES_${room})
    if(NOT seen IN_LIST QTX_ROOMS)
      message(FATAL_ERROR "${QTX_ROOM_RULES}: ${room} sees ${seen}, which is no room")
    endif()
    list(APPEND folders ${QTX_ROOM_FOLDERS_${seen}})
  endforeach()
  # Outer folders first, so that a room's own folder inside a seen one
  # (host/sdl/ in host/) goes into the outer one's entries.
  list(SORT folders)
  qtx_view_of(view "${room}")
  file(MAKE_DIRECTORY "${view}")
  foreach(folder IN LISTS folders)
    qtx_link_into_view("${view}" "${folder}")
  endforeach()
endforeach()

# Compiles TARGET's sources against ROOM's view; PUBLIC gives the view to
# what links TARGET too.
function(qtx_room_view target room)
  if(NOT room IN_LIST QTX_ROOMS)
    message(FATAL_ERROR "qtx_room_view(${target} ${room}): ${room} is no room of ${QTX_ROOM_RULES}")
  endif()
  set(scope PRIVATE)
  if(ARGN)
    set(scope ${ARGN})
  endif()
  qtx_view_of(view "${room}")
  target_include_directories(${target} ${scope} "${view}")
endfunction()
