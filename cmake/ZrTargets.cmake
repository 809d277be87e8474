# The tests' own files: a precompiled header shared by all test executables (GoogleTest, the
# standard headers and <windows.h>, made by zr_test_pch in tests/), and the optimisation meant for
# debugging: the program's code that they call does the work, and the optimiser's time would go
# to code that runs once. (GCC 12 at -O1 also warns wrongly of string copies out of bounds.)
# Without debug information of their own, a tenth less compile time: the program's code they call
# keeps its own, so a stack dump still names the program's functions (ZR_TEST_DEBUG_LEVEL=1 names
# the tests' too).
set(ZR_TEST_DEBUG_LEVEL 0 CACHE STRING "DWARF debug information level of the tests' own files")
set(ZR_TEST_OPTIONS -Og -g${ZR_TEST_DEBUG_LEVEL})
set(ZR_TEST_PCH <gtest/gtest.h> ${ZR_STD_PCH} <filesystem> <fstream> <functional> <set> <sstream>
  ${CMAKE_SOURCE_DIR}/tests/support/test_pch.h)
function(zr_test_compile target)
  target_compile_options(${target} PRIVATE ${ZR_TEST_OPTIONS})
  target_precompile_headers(${target} REUSE_FROM zr_test_pch)
endfunction()

# A test executable's files are compiled a few at a time: a unit that includes up to
# ZR_TEST_UNIT_SIZE neighbouring files in their order. On its own a small test file spends most
# of its time loading the precompiled header. The tests run in the order they have file by file:
# the files' static constructors, which register them, run from the last file to the first, and
# within a file from the top, so a unit includes its files last first.
# A file of tests is included inside a namespace of its own (zr_<its path>), so that its
# file-local names cannot meet those of its neighbours; the headers that the unit's files include
# come first, outside. A file that opens a namespace which a header declares or another test file
# opens too, and a file of shared steps (no TEST in it), stays at the top level. A file whose
# names or macros clash with those of the files before it is listed in tests/unit-starts.txt: it
# begins a new unit (tools/test-units.py finds them; run it again when a test file is added or
# renamed).
# Thirty-two: a unit spends about half a second loading the precompiled header and compiles the
# templates its files share once.
set(ZR_TEST_UNIT_SIZE 32 CACHE STRING "Test files compiled as one unit (1: each on its own)")
file(STRINGS ${CMAKE_SOURCE_DIR}/tests/unit-starts.txt ZR_UNIT_STARTS REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit-starts.txt)
# The namespaces a test file cannot open inside one of its own: those that a header declares and
# those that more than one test file opens (tools/test-units.py keeps the same rule).
function(zr_shared_test_namespaces out_var)
  file(GLOB_RECURSE headers LIST_DIRECTORIES false ${CMAKE_SOURCE_DIR}/kernel/*.h
    ${CMAKE_SOURCE_DIR}/std/*.h ${CMAKE_SOURCE_DIR}/dravik/*.h ${CMAKE_SOURCE_DIR}/libs/*.h
    ${CMAKE_SOURCE_DIR}/tests/*.h)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  set(shared)
  set(once)
  foreach(f IN LISTS headers sources)
    file(STRINGS ${f} opened REGEX "^namespace [A-Za-z_][A-Za-z0-9_]*( {|::)")
    list(TRANSFORM opened REPLACE "^namespace ([A-Za-z0-9_]*).*" "\\1")
    list(REMOVE_DUPLICATES opened)
    if(f MATCHES "\\.h$")
      list(APPEND shared ${opened})
    else()
      foreach(n IN LISTS opened)
        if(n IN_LIST once)
          list(APPEND shared ${n})
        else()
          list(APPEND once ${n})
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES shared)
  set(${out_var} ${shared} PARENT_SCOPE)
endfunction()
# Sets OUT_VAR to the files of a test executable, SOURCES, gathered into units.
function(zr_test_units target out_var)
  get_property(known GLOBAL PROPERTY ZR_SHARED_TEST_NAMESPACES SET)
  if(NOT known)
    zr_shared_test_namespaces(spaces)
    set_property(GLOBAL PROPERTY ZR_SHARED_TEST_NAMESPACES "${spaces}")
  endif()
  get_property(shared GLOBAL PROPERTY ZR_SHARED_TEST_NAMESPACES)
  set(out)
  set(unit)
  foreach(src IN LISTS ARGN ITEMS -)
    list(LENGTH unit n)
    set(start OFF)
    if(NOT src STREQUAL "-")
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${src})
      if(rel IN_LIST ZR_UNIT_STARTS)
        set(start ON)
      endif()
    endif()
    if(n GREATER 0 AND (start OR src STREQUAL "-" OR n GREATER_EQUAL ZR_TEST_UNIT_SIZE))
      if(n EQUAL 1)
        list(APPEND out ${unit})
      else()
        list(LENGTH out k)
        # Named from the top of the sources (the tests' include folder), so that a unit is the
        # same in every checkout and the compiler cache takes it from another one.
        set(heads)
        set(body "")
        list(REVERSE unit)
        foreach(f ${unit})
          file(STRINGS ${f} lines REGEX "^#include |^namespace [A-Za-z_][A-Za-z0-9_]*( {|::)|^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
          set(incs ${lines})
          list(FILTER incs INCLUDE REGEX "^#include ")
          list(TRANSFORM incs REPLACE "[ \t]*//.*" "")
          list(APPEND heads ${incs})
          set(own ${lines})
          list(FILTER own INCLUDE REGEX "^namespace ")
          list(TRANSFORM own REPLACE "^namespace ([A-Za-z0-9_]*).*" "\\1")
          set(wrap OFF)
          if(lines MATCHES "(^|;)TEST")
            set(wrap ON)
            foreach(o IN LISTS own)
              if(o IN_LIST shared)
                set(wrap OFF)
              endif()
            endforeach()
          endif()
          file(RELATIVE_PATH f ${CMAKE_SOURCE_DIR} ${f})
          if(wrap)
            string(MAKE_C_IDENTIFIER "${f}" ns)
            string(APPEND body "namespace zr_${ns} {\n#include \"${f}\"\n}\n")
          else()
            string(APPEND body "#include \"${f}\"\n")
          endif()
        endforeach()
        list(REMOVE_DUPLICATES heads)
        list(JOIN heads "\n" heads)
        # Written only when it changes, so that an unchanged unit is not compiled again.
        file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/units/${target}_${k}.cpp
          CONTENT "${heads}\n${body}" @ONLY)
        list(APPEND out ${CMAKE_CURRENT_BINARY_DIR}/units/${target}_${k}.cpp)
      endif()
      set(unit)
    endif()
    if(NOT src STREQUAL "-")
      list(APPEND unit ${src})
    endif()
  endforeach()
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()

# The product's libraries compile their files the same way, up to ZR_UNIT_SIZE neighbours of one
# library a unit (1: each file on its own). A file that begins a unit is listed in
# cmake/unit-starts.txt (tools/product-units.py finds them: a file-local name or a file-level
# function name of another file of the unit, a macro or a using-directive that outlives the file,
# <windows.h>); a file with compile settings of its own stays alone, and so does one listed "alone". Every file that names its
# reports (ZR_SOURCE_NAME) keeps its own name: the unit renames each file's constant.
set(ZR_UNIT_SIZE 16 CACHE STRING "Product files compiled as one unit (1: each on its own)")
# The libraries compiled in units (a regular expression over their target names).
set(ZR_UNIT_TARGETS ".*" CACHE STRING "Product libraries compiled in units of ZR_UNIT_SIZE (regex)")
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/unit-starts.txt ZR_PRODUCT_UNIT_STARTS REGEX "^[^#]")
# Files that stay alone ("PATH alone"): a neighbour's unit would link them into a program that does
# not call them, and with them the system libraries they import.
set(ZR_PRODUCT_UNIT_ALONE ${ZR_PRODUCT_UNIT_STARTS})
list(FILTER ZR_PRODUCT_UNIT_ALONE INCLUDE REGEX " alone$")
list(TRANSFORM ZR_PRODUCT_UNIT_ALONE REPLACE " alone$" "")
list(FILTER ZR_PRODUCT_UNIT_STARTS EXCLUDE REGEX " alone$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/unit-starts.txt)
# Sets OUT_VAR to the files of the library TARGET, SOURCES, gathered into units, and writes the
# library's file list (units/TARGET.files: one path from the top a line, "=" before a file kept
# alone) for tools/product-units.py.
function(zr_product_units target out_var)
  set(size ${ZR_UNIT_SIZE})
  if(NOT target MATCHES "^(${ZR_UNIT_TARGETS})$")
    set(size 1)
  endif()
  set(out)
  set(unit)
  set(list "")
  foreach(src IN LISTS ARGN ITEMS -)
    list(LENGTH unit n)
    set(start OFF)
    set(alone OFF)
    if(NOT src STREQUAL "-")
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
      if(rel IN_LIST ZR_PRODUCT_UNIT_STARTS)
        set(start ON)
      endif()
      if(rel IN_LIST ZR_PRODUCT_UNIT_ALONE)
        set(alone ON)
      endif()
      foreach(prop COMPILE_OPTIONS COMPILE_DEFINITIONS SKIP_PRECOMPILE_HEADERS INCLUDE_DIRECTORIES)
        get_source_file_property(v ${src} ${prop})
        if(v)
          set(alone ON)
        endif()
      endforeach()
      if(alone)
        string(APPEND list "=${rel}\n")
      else()
        string(APPEND list "${rel}\n")
      endif()
    endif()
    if(n GREATER 0 AND (start OR alone OR src STREQUAL "-" OR n GREATER_EQUAL size))
      if(n EQUAL 1)
        list(APPEND out ${unit})
      else()
        list(LENGTH out k)
        # Last file first, as the tests' units: the static initialisers run in the files' order.
        set(text "")
        list(REVERSE unit)
        set(i 0)
        foreach(f ${unit})
          file(RELATIVE_PATH f ${CMAKE_SOURCE_DIR} ${f})
          string(APPEND text "#define kZrSourceName kZrSourceName_${i}\n#include \"${f}\"\n#undef kZrSourceName\n")
          math(EXPR i "${i} + 1")
        endforeach()
        file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/units/${target}_${k}.cpp CONTENT "${text}"
          @ONLY)
        list(APPEND out ${CMAKE_CURRENT_BINARY_DIR}/units/${target}_${k}.cpp)
      endif()
      set(unit)
    endif()
    if(alone)
      list(APPEND out ${src})
    elseif(NOT src STREQUAL "-")
      list(APPEND unit ${src})
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/units/${target}.files CONTENT "${list}" @ONLY)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()

# add_library(TARGET TYPE SOURCES...) with the files compiled in units (zr_product_units).
macro(zr_product_library target type)
  zr_product_units(${target} zr_unit_sources ${ARGN})
  add_library(${target} ${type} ${zr_unit_sources})
  if(NOT ZR_UNIT_SIZE EQUAL 1 AND target MATCHES "^(${ZR_UNIT_TARGETS})$")
    # A file's unnamed namespace is that of an included file in its unit.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endmacro()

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
  zr_test_units(${name} srcs ${srcs})
  add_executable(${name} ${srcs})
  # A file's unnamed namespace is that of an included file in its unit.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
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
  # Ten at a time on two cores, a long group takes half as long again as on a quiet machine.
  set_tests_properties(${entries} ${target}_rest PROPERTIES TIMEOUT 900 ENVIRONMENT ZR_DESKTOP=1)
endfunction()

# Sets each test's COST from FILE ("NAME SECONDS" a line; tests/test-costs.txt), which ctest uses
# to start the longest tests first while it has no cost data of its own; an end-to-end group that
# the file does not name yet counts as one of the long ones. Call it once the directory's tests
# are made (cmake_language(DEFER)).
function(zr_test_costs file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines REGEX "^[A-Za-z0-9_.-]+ [0-9.]+$")
  set(costed)
  foreach(line IN LISTS lines)
    string(REPLACE " " ";" pair "${line}")
    list(GET pair 0 name)
    list(GET pair 1 cost)
    if(TEST ${name})
      set_tests_properties(${name} PROPERTIES COST ${cost})
      list(APPEND costed ${name})
    endif()
  endforeach()
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(name IN LISTS tests)
    if(name MATCHES "^test_e2e_" AND NOT name IN_LIST costed)
      set_tests_properties(${name} PROPERTIES COST 300)
    endif()
  endforeach()
  # The tests that share a lock run one after another: each counts as long as all of them, so that
  # the chain starts among the long tests instead of ending the run by itself (on two cores the
  # short ones of the shared App Paths entry took the last 90 seconds, one at a time).
  set(locks)
  foreach(name IN LISTS tests)
    get_test_property(${name} RESOURCE_LOCK held)
    get_test_property(${name} COST cost)
    if(NOT held OR NOT cost)
      continue()
    endif()
    # Whole seconds are enough for an order.
    string(REGEX REPLACE "[.].*" "" cost "${cost}")
    foreach(lock IN LISTS held)
      if(NOT DEFINED chain_${lock})
        set(chain_${lock} 0)
        list(APPEND locks ${lock})
      endif()
      math(EXPR chain_${lock} "${chain_${lock}} + 0${cost}")
    endforeach()
  endforeach()
  foreach(name IN LISTS tests)
    get_test_property(${name} RESOURCE_LOCK held)
    if(NOT held)
      continue()
    endif()
    get_test_property(${name} COST longest)
    if(NOT longest)
      set(longest 0)
    endif()
    foreach(lock IN LISTS held)
      if(chain_${lock} GREATER longest)
        set(longest ${chain_${lock}})
      endif()
    endforeach()
    set_tests_properties(${name} PROPERTIES COST ${longest})
  endforeach()
endfunction()
