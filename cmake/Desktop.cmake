# The game on the desktop: the app id that ties its window to its desktop
# entry, the icons, the AppStream metadata, the manual page and the licence.
# A plain install puts them in their standard places under the prefix (the
# "desktop" component, which the Debian package takes too).
set(QTX_APP_ID org.quibbletronix.Quibbletronix)
set(QTX_DIST_DIR "${CMAKE_SOURCE_DIR}/dist")
# The window's class (X11) and app id (Wayland) are the app id.
target_compile_definitions(qtx_host_sdl PRIVATE QTX_APP_ID="${QTX_APP_ID}")

# The icons: the game's bricks drawn by its own board (tools/make_icons.cpp)
# at the sizes of the hicolor theme. The 64-pixel one is also the window's
# own icon, beside the pictures in the data folder.
add_executable(make_icons tools/make_icons.cpp)
qtx_room_view(make_icons board)
target_link_libraries(make_icons PRIVATE qtx_board PNG::PNG)
set(QTX_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(QTX_ICON_DIR "${CMAKE_BINARY_DIR}/icons/hicolor")
set(QTX_ICONS "")
foreach(size IN LISTS QTX_ICON_SIZES)
  list(APPEND QTX_ICONS "${QTX_ICON_DIR}/${size}x${size}/apps/${QTX_APP_ID}.png")
endforeach()
set(QTX_WINDOW_ICON "${QTX_BUILD_DATA_DIR}/icon.png")
add_custom_command(OUTPUT ${QTX_ICONS} "${QTX_WINDOW_ICON}"
  COMMAND make_icons "${QTX_ICON_DIR}" ${QTX_APP_ID} ${QTX_ICON_SIZES}
  COMMAND ${CMAKE_COMMAND} -E copy "${QTX_ICON_DIR}/64x64/apps/${QTX_APP_ID}.png" "${QTX_WINDOW_ICON}"
  DEPENDS make_icons
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(qtx_icons ALL DEPENDS ${QTX_ICONS} "${QTX_WINDOW_ICON}")
add_dependencies(quibbletronix qtx_icons)

# The manual page, section 6, made from the program's own --help and
# --version, with the files it reads; compressed, as Debian keeps them.
find_program(QTX_HELP2MAN help2man REQUIRED)
set(QTX_MANUAL "${CMAKE_BINARY_DIR}/man/quibbletronix.6")
add_custom_command(OUTPUT "${QTX_MANUAL}.gz"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
  COMMAND ${QTX_HELP2MAN} --section 6 --no-info --name "3D ball-and-paddle game"
          --include "${QTX_DIST_DIR}/quibbletronix.h2m" --output "${QTX_MANUAL}"
          $<TARGET_FILE:quibbletronix>
  # The usage text's "Keys:" is a section of the page of its own.
  COMMAND sed -i "s/^\\.SS \"Keys:\"$/.SH KEYS/" "${QTX_MANUAL}"
  COMMAND gzip -9nf "${QTX_MANUAL}"
  DEPENDS quibbletronix "${QTX_DIST_DIR}/quibbletronix.h2m"
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_target(qtx_manual ALL DEPENDS "${QTX_MANUAL}.gz")

# The releases in the metadata are the project's history: the newest is this
# version, so that the metadata, the package and --version agree.
file(READ "${QTX_DIST_DIR}/${QTX_APP_ID}.metainfo.xml" QTX_METAINFO)
string(REGEX MATCH "<release version=\"([^\"]*)\"" QTX_NEWEST_RELEASE "${QTX_METAINFO}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "dist/${QTX_APP_ID}.metainfo.xml: the newest release is "
                      "\"${CMAKE_MATCH_1}\", not the project's ${PROJECT_VERSION}: add a <release>")
endif()

install(FILES "${QTX_DIST_DIR}/${QTX_APP_ID}.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
install(FILES "${QTX_DIST_DIR}/${QTX_APP_ID}.metainfo.xml"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT desktop)
install(DIRECTORY "${QTX_ICON_DIR}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT desktop)
install(FILES "${QTX_MANUAL}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT desktop)
# The plain layout's own: the window's icon beside the pictures, the licence
# beside the player's manual (the package has its own forms of both).
install(FILES "${QTX_WINDOW_ICON}" DESTINATION "${CMAKE_INSTALL_DATADIR}/quibbletronix")
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
