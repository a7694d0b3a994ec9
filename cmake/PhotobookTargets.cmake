# Helpers that give every subsystem the same target shape.
#
#   pb_subsystem(<name> [LINKS libs...] [UI_LINKS libs...])
# builds <name> from the folder's sources outside ui/, and <name>_ui from ui/ when it has sources.
# A module/ folder holds a library that the program loads at run time; the subsystem's
# CMakeLists builds it. Headers are included from src/ as "<subsystem>/<file>.h".
function(pb_subsystem name)
  cmake_parse_arguments(ARG "" "" "LINKS;UI_LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/(ui|module)/")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} Threads::Threads)

  file(GLOB_RECURSE ui_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  if(ui_srcs)
    file(GLOB_RECURSE ui_hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
    add_library(${name}_ui STATIC ${ui_srcs} ${ui_hdrs})
    set_target_properties(${name}_ui PROPERTIES AUTOMOC ON)
    target_link_libraries(${name}_ui PUBLIC ${name} Qt6::Widgets ${ARG_UI_LINKS})
  endif()
endfunction()

#   pb_test_binary(<target> LINKS libs... [PROPERTIES name value...])
# builds one GoogleTest binary from the folder's sources and its capability sub-folders (not ui/
# nor fuzz/, which build their own) and registers its tests with CTest, with the given test
# properties besides the offscreen platform.
function(pb_test_binary target)
  cmake_parse_arguments(ARG "" "" "LINKS;PROPERTIES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(ui|fuzz)/")
  add_executable(${target} ${srcs})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} pb_test_support GTest::gmock GTest::gtest_main)
  # Every test process gets a home folder of its own (see tests/support/own_home.sh).
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
                        ${PROJECT_SOURCE_DIR}/tests/support/own_home.sh)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${ARG_PROPERTIES})
endfunction()
