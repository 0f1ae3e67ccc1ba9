# Build helpers shared by every layer. Each engine module, test suite and benchmark
# registers itself through these, so adding a module never means editing a list elsewhere.

if(PHONESTORY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Our own code is warning-free; third-party headers come in as SYSTEM includes.
function(ps_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# ps_engine_module(NAME <name> [DEPS <targets>...])
# Builds every .cpp in the calling directory into engine_<name> and adds it to `engine`.
function(ps_engine_module)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(engine_${ARG_NAME} STATIC ${sources})
  target_include_directories(engine_${ARG_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(engine_${ARG_NAME} PUBLIC ${ARG_DEPS})
  ps_warnings(engine_${ARG_NAME})
  set_property(GLOBAL APPEND PROPERTY PS_ENGINE_MODULES engine_${ARG_NAME})
endfunction()

# ps_test_suite(NAME <name> SOURCES <files>... LIBS <targets>...)
# One GoogleTest executable per suite, registered with CTest test by test.
function(ps_test_suite)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(test_${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(test_${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}")
  ps_warnings(test_${ARG_NAME})
  gtest_discover_tests(test_${ARG_NAME}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    PROPERTIES ENVIRONMENT "PHONESTORY_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
  set_property(GLOBAL APPEND PROPERTY PS_TEST_TARGETS test_${ARG_NAME})
endfunction()

# ps_benchmark(NAME <name> SOURCES <files>... LIBS <targets>...)
function(ps_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(bench_${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(bench_${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}")
  ps_warnings(bench_${ARG_NAME})
  set_property(GLOBAL APPEND PROPERTY PS_BENCH_TARGETS bench_${ARG_NAME})
endfunction()

# Adds every subdirectory of the calling directory that has its own CMakeLists.txt.
function(ps_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()
