# inkw_add_test(NAME [SERIAL] SOURCES... [LIBS ...]): a GoogleTest program whose tests CTest runs
# one process each. Every test program links the platform and the shared test support. SERIAL:
# its tests run alone, never beside other tests (the display tests, each with an X server of its
# own, have been seen to fail on a fully loaded machine, causes not all found).
include(GoogleTest)
function(inkw_add_test name)
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS" ${ARGN})
  set(serial)
  if(T_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE inkw_testsupport ${T_LIBS} GTest::gtest GTest::gtest_main inkw_warnings)
  # Parameterized tests keep their generated names: printed values can hold addresses.
  # Tests keep their windows off screen unless they ask for a display themselves.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 120
                       ENVIRONMENT INKWARDEN_DISPLAY=headless ${serial})
endfunction()

# inkw_add_oracle_test(NAME [POINTERS]): the black-box program tests/oracle/NAME.cpp of the
# current folder, built against the platform and run on a fresh machine. What it prints must be
# what the same program printed on Win32 (tests/oracle/NAME.expected, recorded once with
# win32-oracle), but for the answers the platform gives otherwise on purpose, each with its reason
# (tests/oracle/NAME.deviations). POINTERS: printed pointers are compared by identity, not value.
# LIBRARY: the program loads tests/oracle/NAME_lib.cpp as NAME_lib.dll from its own folder (the
# library win32-oracle builds with --dll), its exports numbered by NAME_lib.def.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(inkw_add_oracle_test name)
  cmake_parse_arguments(O "POINTERS;LIBRARY" "" "" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/tests/oracle)
  add_executable(oracle_${name} ${dir}/${name}.cpp)
  target_link_libraries(oracle_${name} PRIVATE inkw_platform)
  if(O_LIBRARY)
    add_library(oracle_${name}_lib SHARED ${dir}/${name}_lib.cpp)
    inkw_add_exports(oracle_${name}_lib ${dir}/${name}_lib.def)
    target_link_libraries(oracle_${name}_lib PRIVATE inkw_platform)
    set_target_properties(oracle_${name}_lib PROPERTIES PREFIX "" OUTPUT_NAME "${name}_lib" SUFFIX ".dll"
      CXX_VISIBILITY_PRESET hidden LIBRARY_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:oracle_${name}>)
    add_dependencies(oracle_${name} oracle_${name}_lib)
  endif()
  set(args)
  if(O_POINTERS)
    list(APPEND args --pointers)
  endif()
  if(EXISTS ${dir}/${name}.deviations)
    list(APPEND args --deviations ${dir}/${name}.deviations)
  endif()
  add_test(NAME platform_oracle_${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/compare-with-oracle ${args} $<TARGET_FILE:oracle_${name}>
            ${dir}/${name}.expected)
endfunction()
