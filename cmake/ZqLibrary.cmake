# One static library per source folder: zq_<folder>, from every .cpp in it.
# The folder root is the include root, so headers are included as "core/FileKind.h".
# A main.cpp beside them belongs to the folder's program, not to the library.
function(zq_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(zq_${name} STATIC ${sources})
    target_include_directories(zq_${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(zq_${name} PUBLIC ${ARG_DEPS})
  else()  # a folder of headers only (or not yet filled)
    add_library(zq_${name} INTERFACE)
    target_include_directories(zq_${name} INTERFACE ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(zq_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Every program of ours on Windows runs with UTF-8 as its code page, so that its path bytes, command
# line and environment are UTF-8 there as on Linux (framework/NativePath.h relies on it).
function(zq_program target)
  if(WIN32)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/windows/Utf8CodePage.rc)
  endif()
endfunction()

# One GoogleTest program per test folder: test_<folder>, from every .cpp in it.
function(zq_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  zq_program(test_${name})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    ZQ_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    ZQ_BINARY_DIR="${CMAKE_BINARY_DIR}"
    ZQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
endfunction()
