# One static library per source folder: zq_<folder>, from every .cpp in it.
# The folder root is the include root, so headers are included as "core/FileKind.h".
# A main.cpp beside them belongs to the folder's program, not to the library.
#
# A library sees only its own folder and those of the libraries it links (and theirs):
# it compiles against a folder of links to them, build/layers/<folder>, so a header of
# a layer above it is not found. Whatever else links a library (programs, tests,
# benchmarks, fuzz targets) sees the whole source tree. Where the host cannot make
# symbolic links (Windows), every library sees the whole tree too.
function(zq_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")

  # The folders this library may include from: its own and its libraries' own.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(folders ${folder})
  foreach(dep ${ARG_DEPS})
    if(TARGET ${dep})
      get_target_property(seen ${dep} ZQ_LAYER_FOLDERS)
      if(seen)
        list(APPEND folders ${seen})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)

  if(CMAKE_HOST_WIN32)
    set(view ${PROJECT_SOURCE_DIR})
  else()
    set(view ${CMAKE_BINARY_DIR}/layers/${folder})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(f ${folders})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${f} ${view}/${f} SYMBOLIC)
    endforeach()
  endif()
  # Layers see their own view; every other consumer sees the tree.
  set(consumers $<$<NOT:$<BOOL:$<TARGET_PROPERTY:ZQ_LAYER>>>:${PROJECT_SOURCE_DIR}>)

  if(sources)
    add_library(zq_${name} STATIC ${sources})
    target_include_directories(zq_${name} PRIVATE ${view})
    target_include_directories(zq_${name} PUBLIC ${CMAKE_BINARY_DIR}/generated)
    target_include_directories(zq_${name} INTERFACE ${consumers})
    target_link_libraries(zq_${name} PUBLIC ${ARG_DEPS})
  else()  # a folder of headers only (or not yet filled)
    add_library(zq_${name} INTERFACE)
    target_include_directories(zq_${name} INTERFACE ${consumers} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(zq_${name} INTERFACE ${ARG_DEPS})
  endif()
  set_target_properties(zq_${name} PROPERTIES ZQ_LAYER_FOLDERS "${folders}")
  if(sources)
    set_target_properties(zq_${name} PROPERTIES ZQ_LAYER ON)
  endif()
endfunction()

# Every program of ours on Windows runs with UTF-8 as its code page, so that its path bytes, command
# line and environment are UTF-8 there as on Linux (framework/NativePath.h relies on it).
function(zq_program target)
  if(WIN32)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/windows/Utf8CodePage.rc)
  endif()
endfunction()

# Every test program runs with a home and XDG folders of its own under the build folder
# (tests/support/TestHome.cpp sets them before anything else runs), so that the tests, the
# programs they start and Qt leave the home of whoever runs them alone.
function(zq_test_home target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/TestHome.cpp)
  target_compile_definitions(${target} PRIVATE ZQ_TEST_HOME="${CMAKE_BINARY_DIR}/test-home")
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
  zq_test_home(test_${name})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    ZQ_BINARY_DIR="${CMAKE_BINARY_DIR}"
    ZQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
endfunction()
