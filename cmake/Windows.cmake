# The Windows program: the same forms and shell on the component layer's
# Win32 realisation, as one statically linked 32-bit GUI executable.
# Cross-built with cmake/mingw-i686.cmake (scripts/build-windows.sh).
enable_language(RC)

set(ZELLORY_WIN_DEPS "${PROJECT_SOURCE_DIR}/build-win-deps" CACHE PATH
    "Where scripts/windows-deps.sh installed libjpeg-turbo and GoogleTest for the target")
list(APPEND CMAKE_PREFIX_PATH "${ZELLORY_WIN_DEPS}")
find_package(JPEG REQUIRED)

# Every file sees the system's headers with the same settings as toolkit/win32/Api.h.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)

add_library(zellory_toolkit STATIC
  toolkit/Controls.cpp
  toolkit/Forms.cpp
  toolkit/JpegDecoder.cpp
  toolkit/Menus.cpp
  toolkit/Model.cpp
  toolkit/Pixels.cpp
  toolkit/Shell.cpp
  toolkit/win32/Accessible.cpp
  toolkit/win32/Accessible.h
  toolkit/win32/Api.h
  toolkit/win32/Application.cpp
  toolkit/win32/Button.cpp
  toolkit/win32/Caption.cpp
  toolkit/win32/Component.cpp
  toolkit/win32/Component.h
  toolkit/win32/FormWindow.cpp
  toolkit/win32/FormWindow.h
  toolkit/win32/Gdi.cpp
  toolkit/win32/Gdi.h
  toolkit/win32/Hints.cpp
  toolkit/win32/Hints.h
  toolkit/win32/Loop.h
  toolkit/win32/Memo.cpp
  toolkit/win32/Menus.cpp
  toolkit/win32/Menus.h
  toolkit/win32/Panel.cpp
  toolkit/win32/Picture.cpp
  toolkit/win32/Shell.cpp
  toolkit/win32/Window.cpp
  toolkit/win32/Window.h)
target_include_directories(zellory_toolkit PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zellory_toolkit PUBLIC gdi32 user32 PRIVATE JPEG::JPEG)

add_library(zellory_core STATIC ${ZELLORY_CORE_SOURCES})
target_link_libraries(zellory_core PUBLIC zellory_toolkit)

# The version record and the manifest take their numbers from project().
configure_file(resources/version.h.in version.h @ONLY)
configure_file(resources/zellory.manifest.in zellory.manifest @ONLY)

add_executable(zellory WIN32 app/main.cpp resources/zellory.rc)
set_source_files_properties(resources/zellory.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/version.h;${CMAKE_CURRENT_BINARY_DIR}/zellory.manifest;${PROJECT_SOURCE_DIR}/resources/version.rc;${PROJECT_SOURCE_DIR}/resources/coin.ico;${PROJECT_SOURCE_DIR}/resources/about.jpg;${PROJECT_SOURCE_DIR}/resources/imagelist.bmp;${PROJECT_SOURCE_DIR}/resources/imagelist_mask.bmp;${PROJECT_SOURCE_DIR}/resources/handshake.bmp;${PROJECT_SOURCE_DIR}/resources/okglyph.bmp")
target_include_directories(zellory PRIVATE ${PROJECT_SOURCE_DIR}/resources ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(zellory PRIVATE zellory_core)
# No runtime DLLs: the C and C++ runtimes and winpthreads go into the .exe.
# The link time stamp in the PE header is left zero, so the same inputs give
# the same bytes.
target_link_options(zellory PRIVATE -mwindows -static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp
                    $<$<CONFIG:Release>:-s>)
install(TARGETS zellory RUNTIME DESTINATION .)

# The Windows tests live in tests/windows when they are there.
if(ZELLORY_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/tests/windows/CMakeLists.txt)
  enable_testing()
  add_subdirectory(tests/windows)
endif()

# The stripped .exe that ships, the installer and the portable zip.
include(${PROJECT_SOURCE_DIR}/packaging/windows/Installer.cmake)
