# inkw_add_test(NAME SOURCES... [LIBS ...]): a GoogleTest program whose tests CTest runs one
# process each. Every test program links the platform and the shared test support.
include(GoogleTest)
function(inkw_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE inkw_testsupport ${T_LIBS} GTest::gtest GTest::gtest_main inkw_warnings)
  # Parameterized tests keep their generated names: printed values can hold addresses.
  # Tests keep their windows off screen unless they ask for a display themselves.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 120
                       ENVIRONMENT INKWARDEN_DISPLAY=headless)
endfunction()
