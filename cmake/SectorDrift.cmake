# Helpers shared by the project's CMake files.

# Collects every .cpp below the given folders (new files are picked up on the next build).
function(sd_collect_sources out)
  set(_all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND _all ${_s})
  endforeach()
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per test folder: sd_add_test_folder(NAME dir LIBS a b c)
function(sd_add_test_folder name dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _s)
    return()
  endif()
  add_executable(${name} ${_s})
  target_link_libraries(${name} PRIVATE ${T_LIBS} sd_test_support GTest::gtest GTest::gmock sd_warnings)
  if(TARGET sectordrift-save AND name MATCHES "^game_")
    add_dependencies(${name} sectordrift-save)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${name}.")
endfunction()
