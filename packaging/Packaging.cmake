# How Zellory installs on a desktop and how its Debian package is made. The
# product name, description and version come from project(), so they are
# written in one place only.

# The reverse-DNS name the desktop entry, the icons and the AppStream data
# share; desktops match them up by it.
set(ZELLORY_APP_ID "net.zellory.Zellory")
# The class part of the main window's WM_CLASS: Qt takes it from the
# application name, which the program sets to its title at start-up.
set(ZELLORY_WINDOW_CLASS "${PROJECT_NAME}")
set(ZELLORY_EXECUTABLE "$<TARGET_FILE_NAME:zellory>")
set(ZELLORY_LICENSE "MIT")
set(ZELLORY_HOMEPAGE "https://zellory.example.net/")
set(ZELLORY_RELEASE_DATE "2026-12-24")
set(ZELLORY_PACKAGE_MAINTAINER "Zellory <zellory@zellory.net>"
    CACHE STRING "Maintainer named in the Debian package")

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
set(CPACK_PACKAGE_CONTACT "${ZELLORY_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Debug information stays in the build tree; the package carries a stripped
# program.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZELLORY_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZELLORY_HOMEPAGE}")
# The libraries the program links to are found by dpkg-shlibdeps (dpkg-dev),
# so Depends follows whatever the build used.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are drawn in the bitmap faces of fonts-wine, which match the
# layouts' metrics. Links open through xdg-open; DejaVu and Liberation faces
# stand in for the other Windows font names and at other pixel ratios.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-extra, fonts-liberation")
# Only the binary package: a source package would take in whatever lies in
# the tree.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
