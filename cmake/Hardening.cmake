# Debian's hardening for the program and its tests, as dpkg-buildflags gives
# it with hardening=+all: stack protector, format string checks, fortified
# C library calls, full RELRO with immediate binding, and a position
# independent executable.
option(ZELLORY_HARDENING "Build with the distribution's hardening flags" ON)
if(NOT ZELLORY_HARDENING)
  return()
endif()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# The fortified calls need the optimiser, and the sanitizers bring checks of
# their own that replace the same calls.
if(NOT ZELLORY_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
# Qt requires its users' code compiled with -fPIC (which it adds itself);
# that code links into a position independent executable.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)
