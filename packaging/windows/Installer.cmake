# How the Windows program is shipped: a stripped copy of zellory.exe, the
# NSIS installer made from packaging/windows/zellory.nsi with Debian's
# makensis, and a portable zip holding the .exe alone. Name, version and
# description come from project(), so the installer, its version record and
# the entry in the list of installed programs carry what the program's own
# version record does.
#
#   cmake --build BUILD --target zellory_installer zellory_portable
#
# makes BUILD/zellory-<version>-setup.exe and BUILD/zellory-<version>-win32.zip.

# The publisher is the version record's CompanyName, read from it, so the
# list of installed programs names the maker the program's record does.
file(STRINGS "${PROJECT_SOURCE_DIR}/resources/version.rc" company_line REGEX "VALUE \"CompanyName\"")
string(REGEX REPLACE ".*\"CompanyName\", *\"([^\"]*)\".*" "\\1" ZELLORY_PUBLISHER "${company_line}")
if(ZELLORY_PUBLISHER STREQUAL "")
  message(FATAL_ERROR "no CompanyName in resources/version.rc")
endif()
# The icon the program carries as its own, for the installer and uninstaller.
set(ZELLORY_INSTALLER_ICON "${PROJECT_SOURCE_DIR}/resources/coin.ico" CACHE FILEPATH
    "Icon of the installer and the uninstaller: the program's own")

find_program(ZELLORY_MAKENSIS makensis)
find_program(ZELLORY_ZIP zip)

# The .exe that ships: the program without its debugging information. strip
# writes a new link time stamp into the PE header: the last commit's.
set(ZELLORY_SHIPPED_EXE "${CMAKE_BINARY_DIR}/dist/zellory.exe")
add_custom_command(OUTPUT "${ZELLORY_SHIPPED_EXE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/dist"
  COMMAND ${CMAKE_COMMAND} -E env "SOURCE_DATE_EPOCH=${ZELLORY_SOURCE_DATE_EPOCH}"
          ${CMAKE_STRIP} --strip-all -o "${ZELLORY_SHIPPED_EXE}" "$<TARGET_FILE:zellory>"
  DEPENDS zellory
  COMMENT "Stripping zellory.exe for shipping"
  VERBATIM)
add_custom_target(zellory_shipped DEPENDS "${ZELLORY_SHIPPED_EXE}")

set(ZELLORY_INSTALLER "${CMAKE_BINARY_DIR}/zellory-${PROJECT_VERSION}-setup.exe")
set(ZELLORY_PORTABLE_ZIP "${CMAKE_BINARY_DIR}/zellory-${PROJECT_VERSION}-win32.zip")

if(ZELLORY_MAKENSIS)
  add_custom_command(OUTPUT "${ZELLORY_INSTALLER}"
    COMMAND "${ZELLORY_MAKENSIS}" -V2 -WX
            "-DZELLORY_NAME=${PROJECT_NAME}"
            "-DZELLORY_VERSION=${PROJECT_VERSION}"
            "-DZELLORY_PUBLISHER=${ZELLORY_PUBLISHER}"
            "-DZELLORY_DESCRIPTION=${PROJECT_DESCRIPTION}"
            "-DZELLORY_EXE=${ZELLORY_SHIPPED_EXE}"
            "-DZELLORY_ICON=${ZELLORY_INSTALLER_ICON}"
            "-DZELLORY_OUTFILE=${ZELLORY_INSTALLER}"
            "${CMAKE_CURRENT_LIST_DIR}/zellory.nsi"
    DEPENDS "${ZELLORY_SHIPPED_EXE}" "${CMAKE_CURRENT_LIST_DIR}/zellory.nsi" "${ZELLORY_INSTALLER_ICON}"
    COMMENT "Making the installer with makensis"
    VERBATIM)
  add_custom_target(zellory_installer ALL DEPENDS "${ZELLORY_INSTALLER}")
else()
  message(STATUS "makensis not found: no Windows installer (Debian's nsis has it)")
endif()

if(ZELLORY_ZIP)
  # zip adds to an archive that exists, so a stale one is removed first; -X
  # leaves out the Unix owner and times that Windows has no use for. The
  # entry's time is the file's, in local time: a copy carries the last
  # commit's time, written as UTC.
  set(zipped_exe "${CMAKE_BINARY_DIR}/zip/zellory.exe")
  set(commit_time)
  if(ZELLORY_SOURCE_DATE_EPOCH)
    set(commit_time COMMAND touch -d "@${ZELLORY_SOURCE_DATE_EPOCH}" "${zipped_exe}")
  endif()
  add_custom_command(OUTPUT "${ZELLORY_PORTABLE_ZIP}"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${ZELLORY_PORTABLE_ZIP}"
    COMMAND ${CMAKE_COMMAND} -E copy "${ZELLORY_SHIPPED_EXE}" "${zipped_exe}"
    ${commit_time}
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC "${ZELLORY_ZIP}" -q -X -j "${ZELLORY_PORTABLE_ZIP}" "${zipped_exe}"
    DEPENDS "${ZELLORY_SHIPPED_EXE}"
    COMMENT "Making the portable zip"
    VERBATIM)
  add_custom_target(zellory_portable ALL DEPENDS "${ZELLORY_PORTABLE_ZIP}")
else()
  message(STATUS "zip not found: no portable zip (Debian's zip has it)")
endif()
