# The behaviour tables, written once against the test driver and built into
# each realisation's test program.
set(ZELLORY_BEHAVIOUR_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/start_and_exit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shortcuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_boxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scaled_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../driver/Driver.h
  ${CMAKE_CURRENT_LIST_DIR}/../driver/Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../driver/Suite.cpp)

# The rules every link meets on its way out, checked without the windows on
# Linux and with them on Windows.
set(ZELLORY_LINK_RULES_SOURCES ${CMAKE_CURRENT_LIST_DIR}/link_rules.cpp)
