# The behaviour tables, written once against the test driver and built into
# each realisation's test program. Start-up comes first: it checks the state
# before any command has run.
set(ZELLORY_BEHAVIOUR_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/start_and_exit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../driver/Driver.h
  ${CMAKE_CURRENT_LIST_DIR}/../driver/Image.cpp)
