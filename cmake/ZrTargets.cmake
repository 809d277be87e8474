# The tests' own files: a precompiled header shared by all test executables (GoogleTest, the
# standard headers and <windows.h>, made by zr_test_pch in tests/), and the optimisation meant for
# debugging: the program's code that they call does the work, and the optimiser's time would go
# to code that runs once. (GCC 12 at -O1 also warns wrongly of string copies out of bounds.)
set(ZR_TEST_PCH <gtest/gtest.h> ${ZR_STD_PCH} <filesystem> <fstream> <functional> <set> <sstream>
  ${CMAKE_SOURCE_DIR}/tests/support/test_pch.h)
function(zr_test_compile target)
  target_compile_options(${target} PRIVATE -Og)
  target_precompile_headers(${target} REUSE_FROM zr_test_pch)
endfunction()

# A test executable is every .cpp of its test folders, one ctest entry each
# (not one per test case): every Wine start costs about a second. NO_TEST_ENTRY: the caller makes
# the entries (groups of the executable's tests).
function(zr_test name)
  cmake_parse_arguments(ARG "NO_TEST_ENTRY" "" "DIRS;LINK;ARGS" ${ARGN})
  set(srcs)
  foreach(d ${ARG_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  zr_test_compile(${name})
  if(NOT ARG_NO_TEST_ENTRY)
    add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# Moves a program's debug information into the symbol file SYMBOLS, which the crash report's stack
# dump reads through the debug help library: the program itself ships without it and names the
# file in its debug link.
function(zr_split_symbols target symbols)
  get_filename_component(dir ${symbols} DIRECTORY)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${symbols}
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${symbols} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

# ctest entries for groups of one test executable's suites, each NAME=SUITE:SUITE...: one entry
# <target>_<name> per group, and <target>_rest for every suite that no group names, so that a new
# suite runs without being listed. Each group runs on a desktop of its own (ZR_DESKTOP,
# tools/wine-run), so the groups run side by side although their tests move the pointer, take the
# foreground and use the clipboard.
function(zr_test_groups target)
  cmake_parse_arguments(ARG "" "" "GROUPS;ARGS" ${ARGN})
  set(entries)
  set(named)
  foreach(group ${ARG_GROUPS})
    string(REGEX MATCH "^[a-z0-9]+" name "${group}")
    string(REGEX REPLACE "^[a-z0-9]+=" "" suites "${group}")
    string(REPLACE ":" ".*:" filter "${suites}.*")
    add_test(NAME ${target}_${name} COMMAND ${target} ${ARG_ARGS} --gtest_filter=${filter})
    list(APPEND entries ${target}_${name})
    list(APPEND named ${filter})
  endforeach()
  list(JOIN named ":" named)
  add_test(NAME ${target}_rest COMMAND ${target} ${ARG_ARGS} --gtest_filter=-${named})
  set_tests_properties(${entries} ${target}_rest PROPERTIES TIMEOUT 600 ENVIRONMENT ZR_DESKTOP=1)
endfunction()
