# Shared build helpers.

# Warnings as errors on our own code (never on generated or third-party code).
# The fuzz tree is built with clang, whose warnings differ from GCC's: there they stay warnings.
function(talvoro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(TALVORO_FUZZ)
    target_compile_options(${target} PRIVATE -Wno-error)
  endif()
endfunction()

# Adds every direct subfolder of the current source folder that has a CMakeLists.txt, in name order.
function(talvoro_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# talvoro_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib... [ENVIRONMENT VAR=value...])
# One GoogleTest executable; every TEST becomes its own ctest entry. Tests never need a screen or a
# sound card: SDL runs on its dummy drivers.
function(talvoro_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  talvoro_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE TALVORO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               TALVORO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;${T_ENVIRONMENT}")
endfunction()
