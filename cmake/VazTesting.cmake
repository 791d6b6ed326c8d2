# Test programs are Windows executables that CTest runs under Wine.
enable_testing()

set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(VAZ_WINE_RUN ${CMAKE_SOURCE_DIR}/tools/wine-run.sh)

# After the last test (also when some failed), the Wine servers and virtual
# displays the tests started are ended.
add_test(NAME wine_cleanup COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-stop.sh ${CMAKE_BINARY_DIR})
set_tests_properties(wine_cleanup PROPERTIES FIXTURES_CLEANUP wine)

# Every test program prints the stack of a crash and ends at once, and says why
# when it ends without its summary (uncaught exception, abort, exit, watchdog).
add_library(vaz_crash_stack OBJECT ${CMAKE_SOURCE_DIR}/tools/testing/crash_stack.cpp
            ${CMAKE_SOURCE_DIR}/tools/testing/test_guard.cpp)
target_link_libraries(vaz_crash_stack PRIVATE GTest::gtest PUBLIC vaz_intercept)

# vaz_add_test(NAME <name> SOURCES <files...> [LIBS <libs...>] [TIMEOUT <s>] [NO_MAIN]
#              [OWN_DISPLAY] [HEAP_CHECKED] [COST <s>] [PARTS <filters...>])
# One program per area; all output lands in the build's bin folder beside the
# deliverables, so tests load the project's own DLLs the way the player does.
# OWN_DISPLAY runs the program on a display and in a Wine prefix of its own:
# tests that hover or click with the real cursor would otherwise meet the
# windows other programs open meanwhile on the shared display, and tests that
# point the player's web settings at a local server (in the prefix's registry)
# would meet another program's server or none.
# HEAP_CHECKED runs the program (and what it starts) under Wine's heap
# checking: freed blocks are filled, so a use after free faults at once, and
# a damaged heap Wine reports ("err:heap:") fails the test. COST, about the
# program's seconds on a quiet machine, starts the long programs first when
# CTest has no times of its own yet (a fresh clone).
# PARTS splits a long program into tests <name>_part1 ... that run side by
# side: one per gtest filter given, and a last one with every case no filter
# takes (so a case no filter names still runs). Each part runs in a display and
# Wine prefix of its own, so the programs its cases start meet only each other
# (the player's single-instance mutex is one per Wine server).
function(vaz_add_test)
  cmake_parse_arguments(T "NO_MAIN;OWN_DISPLAY;HEAP_CHECKED" "NAME;TIMEOUT;COST" "SOURCES;LIBS;PARTS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE vaz_common vaz_crash_stack ${T_LIBS})
  if(T_NO_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main GTest::gmock)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(T_PARTS)
    list(JOIN T_PARTS ":" _named)
    set(_filters ${T_PARTS} "-${_named}")
    set(_tests)
    set(_k 0)
    foreach(_filter ${_filters})
      math(EXPR _k "${_k} + 1")
      set(_test ${T_NAME}_part${_k})
      set(_place ${CMAKE_BINARY_DIR}/display-${_test})
      file(MAKE_DIRECTORY ${_place})
      add_test(NAME ${_test} COMMAND ${VAZ_WINE_RUN} ${_place} $<TARGET_FILE:${T_NAME}> --gtest_color=no
                                     --gtest_filter=${_filter})
      vaz_wine_test_properties(${_test} ${T_TIMEOUT})
      list(APPEND _tests ${_test})
    endforeach()
  else()
    set(_place ${CMAKE_BINARY_DIR})
    if(T_OWN_DISPLAY)
      set(_place ${CMAKE_BINARY_DIR}/display-${T_NAME})
      file(MAKE_DIRECTORY ${_place})
    endif()
    add_test(NAME ${T_NAME}
             COMMAND ${VAZ_WINE_RUN} ${_place} $<TARGET_FILE:${T_NAME}> --gtest_color=no)
    vaz_wine_test_properties(${T_NAME} ${T_TIMEOUT})
    set(_tests ${T_NAME})
  endif()
  foreach(_test ${_tests})
    if(T_COST)
      set_tests_properties(${_test} PROPERTIES COST ${T_COST})
    endif()
    if(T_HEAP_CHECKED)
      set_property(TEST ${_test} APPEND PROPERTY ENVIRONMENT "VAZ_WINEDEBUG=warn+heap")
      set_tests_properties(${_test} PROPERTIES FAIL_REGULAR_EXPRESSION "err:heap:")
    endif()
  endforeach()
endfunction()

# vaz_wine_test_properties(<test> <timeout s>): for every test run under Wine.
# The program's watchdog ends it, with the stacks of its threads, shortly
# before CTest would kill it without a word; the clean-up runs after it.
function(vaz_wine_test_properties name timeout)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} FIXTURES_REQUIRED wine
                       ENVIRONMENT "VAZ_TEST_TIMEOUT=${timeout}")
endfunction()

# vaz_collect_sources(<lib_var> <test_var> [FLAT] [EXCLUDE <regex>]): the .cpp
# files below the current folder (only in it with FLAT), split into library
# sources and test sources (*_test.cpp and anything in a testing/ folder). A
# DLL's own dllmain.cpp and files matching EXCLUDE stay out of the library
# (EXCLUDE sees the path below the current folder, with a leading "/").
function(vaz_collect_sources lib_var test_var)
  cmake_parse_arguments(C "FLAT" "EXCLUDE" "" ${ARGN})
  if(C_FLAT)
    file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(_lib)
  set(_tests)
  foreach(_f ${_all})
    # Matched below the current folder, so the folders above it (wherever the
    # tree was checked out) play no part.
    file(RELATIVE_PATH _rel ${CMAKE_CURRENT_SOURCE_DIR} ${_f})
    set(_rel "/${_rel}")
    if(_rel MATCHES "_test\\.cpp$" OR _rel MATCHES "/testing/")
      list(APPEND _tests ${_f})
    elseif(_rel MATCHES "/dllmain\\.cpp$")
    elseif(C_EXCLUDE AND _rel MATCHES "${C_EXCLUDE}")
    else()
      list(APPEND _lib ${_f})
    endif()
  endforeach()
  set(${lib_var} ${_lib} PARENT_SCOPE)
  set(${test_var} ${_tests} PARENT_SCOPE)
endfunction()
