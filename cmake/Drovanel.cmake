# Helpers shared by every target of the game.

# Our own code builds with every warning as an error; library headers are included as system headers.
function(drovanel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# Clang 14 fails on some coroutines compiled with both coverage and the check of indirect calls
# (-fsanitize=function): "Cannot represent a difference across sections". Found by trying: the
# routine scheduler, the routine launcher and the configuration model fail, the other files with
# routines build. So in the fuzz preset the routine code and every file with a coroutine keeps its
# coverage and goes without that one check.
function(drovanel_fuzz_coroutine_sources)
  foreach(src IN LISTS ARGN)
    file(READ "${src}" text)
    if(text MATCHES "co_await|co_yield|co_return|platform/routine/")
      set_property(SOURCE "${src}" APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=function)
    endif()
  endforeach()
endfunction()

# One static library per subsystem folder under src/: every .cpp below it.
function(drovanel_subsystem name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    # A subsystem whose folder holds only headers still gives a library to link against.
    set(sources "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${sources}" "// no sources yet\n")
  endif()
  # The objects are compiled once; the archive is made of them, and programs that need every
  # component take the objects themselves (drovanel_link_components).
  add_library(drovanel_${name}_objects OBJECT ${sources})
  if(DROVANEL_LIBFUZZER)
    drovanel_fuzz_coroutine_sources(${sources})
  endif()
  target_include_directories(drovanel_${name}_objects PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(drovanel_${name}_objects PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  drovanel_warnings(drovanel_${name}_objects)
  add_library(drovanel_${name} STATIC $<TARGET_OBJECTS:drovanel_${name}_objects>)
  target_include_directories(drovanel_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(drovanel_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# Components register themselves from their own .cpp (platform/scene/ComponentCatalog.h), so a
# program takes every object file of the game's layers it stands on, up to and including `TOP`:
# from an archive the linker would drop every component that nothing but scene data names. The
# layers' archives stay on the link line too; their members are never pulled twice, because the
# objects already define everything they hold.
function(drovanel_link_components target)
  cmake_parse_arguments(ARG "" "TOP" "" ${ARGN})
  get_property(layers GLOBAL PROPERTY DROVANEL_COMPONENT_LAYERS)
  foreach(layer IN LISTS layers)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:drovanel_${layer}_objects>)
    if(layer STREQUAL ARG_TOP)
      break()
    endif()
  endforeach()
endfunction()

# One test program per folder under tests/, run test by test through CTest.
function(drovanel_test_folder name)
  cmake_parse_arguments(ARG "" "LAYER" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE drovanel_testkit ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_LAYER)
    drovanel_link_components(test_${name} TOP ${ARG_LAYER})
  endif()
  drovanel_warnings(test_${name})
  # Every parameterised suite names its cases, so a test is called by that name; the parameter's
  # printed value (raw bytes for a struct) stays out of it.
  gtest_discover_tests(test_${name}
    NO_PRETTY_VALUES
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    # scripts/test sets SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy for the whole run.
    PROPERTIES ENVIRONMENT "DROVANEL_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content"
    DISCOVERY_TIMEOUT 60)
endfunction()
