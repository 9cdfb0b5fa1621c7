# The Debian package (CPack; tools/package builds it): laid out as Debian's
# games are, the program in /usr/games and its data in
# /usr/share/games/quibbletronix, with the "desktop" component in the
# standard places. The package's own files are the "deb" component, which a
# plain `cmake --install` leaves out.
set(QTX_DEB_DIR "${CMAKE_BINARY_DIR}/debian")
set(QTX_DEB_DOC_DIR share/doc/quibbletronix)
set(QTX_HOMEPAGE "https://quibbletronix.org/")
set(QTX_MAINTAINER "The Quibbletronix developers <developers@quibbletronix.org>")

install(TARGETS quibbletronix RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
install(DIRECTORY "${QTX_BUILD_DATA_DIR}/" DESTINATION share/games/quibbletronix
  COMPONENT deb EXCLUDE_FROM_ALL FILES_MATCHING PATTERN "*.pcx" PATTERN icon.png)

# The licence as Debian's machine-readable copyright file (MIT is "Expat"
# there): the text of LICENSE after its title and copyright line.
file(STRINGS LICENSE QTX_LICENSE_LINES)
list(GET QTX_LICENSE_LINES 2 QTX_COPYRIGHT_LINE)
string(REGEX REPLACE "^Copyright \\(c\\) " "" QTX_COPYRIGHT "${QTX_COPYRIGHT_LINE}")
list(SUBLIST QTX_LICENSE_LINES 4 -1 QTX_LICENSE_TEXT)
set(QTX_COPYRIGHT_FILE "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Quibbletronix
Source: ${QTX_HOMEPAGE}

Files: *
Copyright: ${QTX_COPYRIGHT}
License: Expat
")
foreach(line IN LISTS QTX_LICENSE_TEXT)
  if(line STREQUAL "")
    string(APPEND QTX_COPYRIGHT_FILE " .\n")
  else()
    string(APPEND QTX_COPYRIGHT_FILE " ${line}\n")
  endif()
endforeach()
file(WRITE "${QTX_DEB_DIR}/copyright" "${QTX_COPYRIGHT_FILE}")

# The changelog, from the releases of the metadata (newest first), each with
# the first paragraph of its description.
string(REGEX MATCHALL "<release version=\"[^\"]*\" date=\"[^\"]*\">[ \n]*<description>[ \n]*<p>[^<]*"
       QTX_RELEASES "${QTX_METAINFO}")
set(QTX_CHANGELOG "")
foreach(release IN LISTS QTX_RELEASES)
  string(REGEX MATCH "version=\"([^\"]*)\" date=\"([^\"]*)\">[ \n]*<description>[ \n]*<p>(.*)"
         _ "${release}")
  set(version "${CMAKE_MATCH_1}")
  set(day "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "[ \n]+" " " text "${CMAKE_MATCH_3}")
  execute_process(COMMAND date -u -R -d "${day}" OUTPUT_VARIABLE when
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND QTX_CHANGELOG "quibbletronix (${version}) unstable; urgency=medium\n\n"
                              "  * ${text}\n\n -- ${QTX_MAINTAINER}  ${when}\n\n")
endforeach()
file(WRITE "${QTX_DEB_DIR}/changelog" "${QTX_CHANGELOG}")
execute_process(COMMAND gzip -9nc changelog WORKING_DIRECTORY "${QTX_DEB_DIR}"
                OUTPUT_FILE "${QTX_DEB_DIR}/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/LICENSE" "${QTX_DIST_DIR}/${QTX_APP_ID}.metainfo.xml")
install(FILES "${QTX_DEB_DIR}/copyright" "${QTX_DEB_DIR}/changelog.gz" docs/manual.md
  DESTINATION ${QTX_DEB_DOC_DIR} COMPONENT deb EXCLUDE_FROM_ALL)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE QTX_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quibbletronix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quibbletronix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D ball-and-paddle game with translucent bricks")
# The long description: the paragraphs of the metadata's own description
# (the first in the file; its list left out), wrapped as they are there.
string(FIND "${QTX_METAINFO}" "<description>" QTX_FROM)
string(FIND "${QTX_METAINFO}" "</description>" QTX_TO)
math(EXPR QTX_LENGTH "${QTX_TO} - ${QTX_FROM}")
string(SUBSTRING "${QTX_METAINFO}" ${QTX_FROM} ${QTX_LENGTH} QTX_TEXT)
string(REGEX REPLACE "<ul>.*</ul>" "" QTX_TEXT "${QTX_TEXT}")
string(REGEX REPLACE "\n *" "\n" QTX_TEXT "${QTX_TEXT}")
string(REGEX REPLACE "\n*</p>\n*<p>\n*" "\n\n" QTX_TEXT "${QTX_TEXT}")
string(REGEX REPLACE "</?(description|p)>" "" QTX_TEXT "${QTX_TEXT}")
string(STRIP "${QTX_TEXT}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
set(CPACK_DEBIAN_FILE_NAME "quibbletronix_${PROJECT_VERSION}_${QTX_DEB_ARCH}.deb")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QTX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QTX_HOMEPAGE}")
# The libraries from the program itself; the console's font it opens by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_STRIP_FILES ON)
# One package of two components: the desktop files and the package's own.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};quibbletronix;desktop;/"
  "${CMAKE_BINARY_DIR};quibbletronix;deb;/")
include(CPack)
set(QTX_DEB "${CPACK_PACKAGE_DIRECTORY}/${CPACK_DEBIAN_FILE_NAME}")
