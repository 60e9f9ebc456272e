# Test and (in the sanitizer build, where they are only compiled) benchmark
# code is most of the build's time: it is compiled without optimisation and
# with line tables only, and the tests share one precompiled GoogleTest header.
# The code under test keeps the build type's flags.
function(vel_test_program TARGET)
  target_compile_options(${TARGET} PRIVATE -O0 -g1)
  target_precompile_headers(${TARGET} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  # the interpreter the oracles run under, and the helpers every test program shares
  target_compile_definitions(${TARGET} PRIVATE VEL_PYTHON="${Python3_EXECUTABLE}")
  target_include_directories(${TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/test/support)
  # a test peer's protocol violations are the test's failures (test/peer/velPeer.h)
  target_compile_definitions(${TARGET} PRIVATE VEL_PEER_GTEST=1)
  # SQL texts and their parameter counts, which the driver, the peer and velsql are held to
  target_compile_definitions(${TARGET} PRIVATE
    VEL_SQLTEXT_CASES="${PROJECT_SOURCE_DIR}/test/sqltext/parameter_counts.txt")
endfunction()

function(vel_bench_program TARGET)
  if(VEL_SANITIZE)
    target_compile_options(${TARGET} PRIVATE -O0 -g1)
  endif()
endfunction()

# A test program is registered as a few CTest tests, each running one shard of
# its cases in one process: a process start costs about half a second under
# the sanitizers, which was most of the test time with a process per case.
# -DVEL_CTEST_PER_CASE=ON registers every case on its own instead.
option(VEL_CTEST_PER_CASE "One CTest test per GoogleTest case" OFF)

function(vel_add_gtests TARGET)
  cmake_parse_arguments(ARG "" "SHARDS;PREFIX" "" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  # A ThreadSanitizer build runs only the multithreaded cases (vel_add_thread_tests).
  if(VEL_SANITIZE_THREAD)
    return()
  endif()
  if(VEL_CTEST_PER_CASE)
    gtest_discover_tests(${TARGET} TEST_PREFIX "${ARG_PREFIX}" DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
    return()
  endif()
  math(EXPR _last "${ARG_SHARDS} - 1")
  foreach(_i RANGE ${_last})
    set(_name ${ARG_PREFIX}${TARGET})
    if(ARG_SHARDS GREATER 1)
      string(APPEND _name ".${_i}")
    endif()
    add_test(NAME ${_name} COMMAND ${TARGET})
    # the sweeps are sampled here; their full runs are vel_add_full_sweeps'
    set_tests_properties(${_name} PROPERTIES TIMEOUT 1800
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_i};VEL_FULL_SWEEPS=0")
  endforeach()
endfunction()

# The exhaustive sweeps of a test program, which its shards only sample,
# registered as one CTest test under the label "full": it runs when
# VEL_FULL_SWEEPS is set (./run-tests --full) and is skipped otherwise.
function(vel_add_full_sweeps TARGET)
  cmake_parse_arguments(ARG "" "" "CASES" ${ARGN})
  if(VEL_SANITIZE_THREAD OR NOT VEL_BUILD_TESTS OR NOT TARGET ${TARGET})
    return()
  endif()
  list(JOIN ARG_CASES ":" _filter)
  add_test(NAME full.${TARGET}
           COMMAND ${PROJECT_SOURCE_DIR}/cmake/full-sweep.sh $<TARGET_FILE:${TARGET}> --gtest_filter=${_filter})
  set_tests_properties(full.${TARGET} PROPERTIES TIMEOUT 3600 LABELS full SKIP_RETURN_CODE 77)
endfunction()

# The cases of a test program that run several threads, registered only in a
# ThreadSanitizer build, under the label "tsan".
function(vel_add_thread_tests TARGET)
  cmake_parse_arguments(ARG "" "" "CASES" ${ARGN})
  if(NOT VEL_SANITIZE_THREAD OR NOT TARGET ${TARGET})
    return()
  endif()
  list(JOIN ARG_CASES ":" _filter)
  add_test(NAME tsan.${TARGET} COMMAND ${TARGET} --gtest_filter=${_filter})
  set_tests_properties(tsan.${TARGET} PROPERTIES TIMEOUT 1800 LABELS tsan)
endfunction()

# Each header compiles on its own: a translation unit per header that
# includes only it, built into the test program TARGET without the
# precompiled header.  The header names are unique across the tree.
function(vel_check_headers_alone TARGET)
  foreach(_header ${ARGN})
    get_filename_component(_name ${_header} NAME)
    get_filename_component(_stem ${_header} NAME_WE)
    set(_unit ${CMAKE_CURRENT_BINARY_DIR}/header_alone/${_stem}Alone.cpp)
    file(CONFIGURE OUTPUT ${_unit} CONTENT "#include <${_name}>\n")
    target_sources(${TARGET} PRIVATE ${_unit})
    set_source_files_properties(${_unit} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endforeach()
endfunction()

# One static library per layer, built from every source under dev/src;
# one test program from dev/test and one benchmark program from dev/bench.
function(vel_add_layer NAME)
  cmake_parse_arguments(ARG "" "TEST_SHARDS" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dev/src/*.cpp)
  add_library(${NAME} STATIC ${_srcs})
  target_include_directories(${NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/dev/include)
  file(GLOB _subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/dev/src/*)
  foreach(_d ${_subdirs})
    if(IS_DIRECTORY ${_d})
      target_include_directories(${NAME} PRIVATE ${_d})
    endif()
  endforeach()
  target_link_libraries(${NAME} PUBLIC ${ARG_DEPS} Threads::Threads ${CMAKE_DL_LIBS})

  if(VEL_BUILD_TESTS)
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dev/test/*.cpp)
    if(_tests)
      add_executable(${NAME}Test ${_tests})
      vel_test_program(${NAME}Test)
      # Absolute, since the compiler cache makes __FILE__ relative to the build.
      target_compile_definitions(${NAME}Test PRIVATE
        VEL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/dev/test")
      target_include_directories(${NAME}Test PRIVATE ${_subdirs} ${CMAKE_CURRENT_SOURCE_DIR}/dev/test)
      target_link_libraries(${NAME}Test PRIVATE ${NAME} GTest::gtest GTest::gtest_main GTest::gmock)
      vel_add_gtests(${NAME}Test SHARDS ${ARG_TEST_SHARDS})

      # every header of the layer: public, internal and the tests' own
      file(GLOB_RECURSE _headers CONFIGURE_DEPENDS
           ${CMAKE_CURRENT_SOURCE_DIR}/dev/include/*.h ${CMAKE_CURRENT_SOURCE_DIR}/dev/src/*.h)
      file(GLOB _testHeaders CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dev/test/*.h)
      vel_check_headers_alone(${NAME}Test ${_headers} ${_testHeaders})
    endif()
  endif()

  if(VEL_BUILD_BENCHMARKS)
    file(GLOB _benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dev/bench/*.cpp)
    if(_benches)
      add_executable(${NAME}Bench ${_benches})
      vel_bench_program(${NAME}Bench)
      target_include_directories(${NAME}Bench PRIVATE ${_subdirs})
      target_link_libraries(${NAME}Bench PRIVATE ${NAME} benchmark::benchmark benchmark::benchmark_main)
    endif()
  endif()
endfunction()
