# How Zellory installs on a desktop and how its Debian package is made. The
# product name, description and version come from project(), so they are
# written in one place only.

# The reverse-DNS name the desktop entry, the icons and the AppStream data
# share; desktops match them up by it.
set(ZELLORY_APP_ID "net.zellory.Zellory")
target_compile_definitions(zellory_toolkit PRIVATE ZELLORY_DESKTOP_ID="${ZELLORY_APP_ID}")
# The class part of the main window's WM_CLASS: Qt takes it from the
# application name, which the program sets to its title at start-up.
set(ZELLORY_WINDOW_CLASS "${PROJECT_NAME}")
set(ZELLORY_EXECUTABLE "$<TARGET_FILE_NAME:zellory>")
set(ZELLORY_LICENSE "MIT")
set(ZELLORY_RELEASE_DATE "2026-12-24")

# The maker's home page and e-mail address are the deployer's values, kept in
# one place with the program's links; the package and the AppStream data take
# theirs from there, so they can never disagree with what the program shows.
set(ZELLORY_DEPLOYER_VALUES "${PROJECT_SOURCE_DIR}/forms/DeployerValues.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZELLORY_DEPLOYER_VALUES}")
function(zellory_deployer_value name out)
  file(STRINGS "${ZELLORY_DEPLOYER_VALUES}" lines REGEX "[^A-Za-z0-9_]${name} = \"[^\"]*\";")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${ZELLORY_DEPLOYER_VALUES} must define ${name} once, as a string")
  endif()
  string(REGEX REPLACE ".*[^A-Za-z0-9_]${name} = \"([^\"]*)\".*" "\\1" value "${lines}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
zellory_deployer_value(kHomePage ZELLORY_HOMEPAGE)
zellory_deployer_value(kEmail ZELLORY_EMAIL)
set(ZELLORY_PACKAGE_MAINTAINER "" CACHE STRING
    "Maintainer named in the Debian package (empty: the program's name and the maker's e-mail address)")
if(ZELLORY_PACKAGE_MAINTAINER)
  set(ZELLORY_MAINTAINER "${ZELLORY_PACKAGE_MAINTAINER}")
else()
  set(ZELLORY_MAINTAINER "${PROJECT_NAME} <${ZELLORY_EMAIL}>")
endif()

# The licence, in Debian's machine-readable form: the copyright line and the
# permission text of LICENSE, the text indented and its blank lines dotted.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${license}")
set(ZELLORY_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${license}" "Permission is hereby granted" permission)
string(SUBSTRING "${license}" ${permission} -1 paragraph)
string(STRIP "${paragraph}" paragraph)
string(REPLACE "\n\n" "\n.\n" paragraph "${paragraph}")
string(REPLACE "\n" "\n " paragraph " ${paragraph}")
set(ZELLORY_LICENSE_PARAGRAPH "${paragraph}")

# configure_file cannot evaluate generator expressions, so the executable's
# name is substituted in a second step by file(GENERATE).
set(ZELLORY_DESKTOP_FILE "${CMAKE_CURRENT_BINARY_DIR}/packaging/${ZELLORY_APP_ID}.desktop")
set(ZELLORY_METAINFO_FILE "${CMAKE_CURRENT_BINARY_DIR}/packaging/${ZELLORY_APP_ID}.metainfo.xml")
configure_file("${CMAKE_CURRENT_LIST_DIR}/${ZELLORY_APP_ID}.desktop.in"
               "${CMAKE_CURRENT_BINARY_DIR}/packaging/${ZELLORY_APP_ID}.desktop.gen" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/${ZELLORY_APP_ID}.metainfo.xml.in"
               "${CMAKE_CURRENT_BINARY_DIR}/packaging/${ZELLORY_APP_ID}.metainfo.xml.gen" @ONLY)
file(GENERATE OUTPUT "${ZELLORY_DESKTOP_FILE}"
     INPUT "${CMAKE_CURRENT_BINARY_DIR}/packaging/${ZELLORY_APP_ID}.desktop.gen")
file(GENERATE OUTPUT "${ZELLORY_METAINFO_FILE}"
     INPUT "${CMAKE_CURRENT_BINARY_DIR}/packaging/${ZELLORY_APP_ID}.metainfo.xml.gen")

# The Debian changelog and the manual page, compressed as Debian expects
# (gzip -9, with no name or time stamp, so the result is reproducible).
set(ZELLORY_DOC_DIR "${CMAKE_CURRENT_BINARY_DIR}/packaging")
configure_file("${CMAKE_CURRENT_LIST_DIR}/copyright.in" "${ZELLORY_DOC_DIR}/copyright" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog.in" "${ZELLORY_DOC_DIR}/changelog" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/zellory.1.in" "${ZELLORY_DOC_DIR}/zellory.1" @ONLY)
set(ZELLORY_MANUAL_PAGE "${ZELLORY_DOC_DIR}/zellory.1")
foreach(doc changelog zellory.1)
  add_custom_command(OUTPUT "${ZELLORY_DOC_DIR}/${doc}.gz"
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh "${ZELLORY_DOC_DIR}/${doc}" "${ZELLORY_DOC_DIR}/${doc}.gz"
    DEPENDS "${ZELLORY_DOC_DIR}/${doc}"
    VERBATIM)
endforeach()
add_custom_target(zellory_docs ALL DEPENDS "${ZELLORY_DOC_DIR}/changelog.gz" "${ZELLORY_DOC_DIR}/zellory.1.gz")
install(FILES "${ZELLORY_DOC_DIR}/copyright" "${ZELLORY_DOC_DIR}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/zellory")
install(FILES "${ZELLORY_DOC_DIR}/zellory.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

install(FILES "${ZELLORY_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${ZELLORY_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 32 48 64 128)
  install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/resources/coin${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${ZELLORY_APP_ID}.png")
endforeach()

# `cpack` in the build tree makes zellory_<version>_<arch>.deb for /usr.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zellory")
set(CPACK_PACKAGE_VENDOR "${PROJECT_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# CPack indents each line of the long description for the control file;
# the lines are kept short, as Debian tools expect.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Zellory is a small desktop directory of sponsor programmes that pay Internet\n"
  "users: for surfing with an advertising toolbar, for reading advertising\n"
  "e-mail, for clicking banners, for filling in surveys and, for webmasters,\n"
  "for carrying advertising on their own sites. Choosing a sponsor shows a page\n"
  "on how it pays, then opens the sponsor's signup page in the default web\n"
  "browser.")
set(CPACK_PACKAGE_CONTACT "${ZELLORY_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Debug information stays in the build tree; the package carries a stripped
# program.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZELLORY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZELLORY_HOMEPAGE}")
# The libraries the program links to are found by dpkg-shlibdeps (dpkg-dev),
# so Depends follows whatever the build used.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Where no X display is offered, the program runs on Wayland, through Qt's
# Wayland plugin, which dpkg-shlibdeps cannot see (Qt loads it at run time).
# So are the faces and the opener, and without any of them the windows lose
# their designed layout or the links do nothing, so all are Depends, not
# Recommends: the bitmap faces of fonts-wine, drawn to the layouts' metrics;
# Liberation for the Windows font names with a metric twin, and at other
# pixel ratios; DejaVu Sans Condensed for "MS Sans Serif" there, and DejaVu
# Sans, the desktop's default face, for the menus; xdg-open for the links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-wayland, fonts-wine, fonts-liberation, fonts-dejavu-core, fonts-dejavu-extra, xdg-utils")
# The files in the package carry the last commit's time, not the build's:
# cpack takes it from SOURCE_DATE_EPOCH, which its project file sets.
if(ZELLORY_SOURCE_DATE_EPOCH)
  set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_BINARY_DIR}/packaging/CPackTimes.cmake")
  file(WRITE "${CPACK_PROJECT_CONFIG_FILE}" "set(ENV{SOURCE_DATE_EPOCH} \"${ZELLORY_SOURCE_DATE_EPOCH}\")\n")
endif()
# Only the binary package: a source package would take in whatever lies in
# the tree.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
