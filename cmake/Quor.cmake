# Shared build settings and helper functions for every folder.

set(QUOR_COMMON_DEFINITIONS QT_NO_CAST_FROM_ASCII QT_NO_CAST_FROM_BYTEARRAY)
set(QUOR_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

if(QUOR_SANITIZE)
  set(QUOR_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${QUOR_SAN_FLAGS})
  add_link_options(${QUOR_SAN_FLAGS})
endif()

function(quor_apply_common target)
  target_compile_definitions(${target} PRIVATE ${QUOR_COMMON_DEFINITIONS})
  target_compile_options(${target} PRIVATE ${QUOR_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# Core (logic) sources of one subsystem folder. They must never use Qt Widgets.
# quor_core(<name> SOURCES ... [DEPENDS other core libs] [LIBS extra libs])
set_property(GLOBAL PROPERTY QUOR_CORE_LIBS "")
set_property(GLOBAL PROPERTY QUOR_CORE_SOURCES "")
function(quor_core name)
  cmake_parse_arguments(Q "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
  add_library(quorcore_${name} STATIC ${Q_SOURCES})
  quor_apply_common(quorcore_${name})
  target_link_libraries(quorcore_${name} PUBLIC Qt6::Core Qt6::Gui Qt6::SerialPort ${Q_DEPENDS} ${Q_LIBS})
  set_property(GLOBAL APPEND PROPERTY QUOR_CORE_LIBS quorcore_${name})
  foreach(src ${Q_SOURCES})
    get_filename_component(abs ${src} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY QUOR_CORE_SOURCES ${abs})
  endforeach()
endfunction()

# Window sources (forms, frames, their .ui designs) of one subsystem folder; all go into quorui.
set_property(GLOBAL PROPERTY QUOR_UI_SOURCES "")
function(quor_ui)
  foreach(src ${ARGN})
    get_filename_component(abs ${src} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY QUOR_UI_SOURCES ${abs})
  endforeach()
endfunction()

# One test executable of a folder: quor_test(<name> SOURCES ... LIBS ...)
function(quor_test name)
  cmake_parse_arguments(Q "" "" "SOURCES;LIBS" ${ARGN})
  if(QUOR_FUZZ)
    # The fuzz build makes no tests; the target exists, unbuilt, for the folders' settings.
    add_executable(${name} EXCLUDE_FROM_ALL ${Q_SOURCES})
    return()
  endif()
  add_executable(${name} ${Q_SOURCES})
  quor_apply_common(${name})
  target_link_libraries(${name} PRIVATE quor_test_support ${Q_LIBS} GTest::gmock GTest::gtest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # A program of window tests (it links the windows or the shared controls) shares windows and
  # program-wide state between its tests: it runs once more, whole and shuffled, so that no test
  # depends on what another one left.
  if(quorui IN_LIST Q_LIBS OR quor_platform_ui IN_LIST Q_LIBS)
    quor_shuffled_test(${name})
  endif()
endfunction()

# One more run of a test executable, whole, in an order shuffled anew each time (the seed is printed
# on failure): quor_shuffled_test(<test executable>). Every test program that links the windows
# (quorui) gets it from quor_test; a second call for the same program adds nothing.
function(quor_shuffled_test name)
  if(QUOR_FUZZ)
    return()
  endif()
  if(TEST shuffled.${name})
    return()
  endif()
  add_test(NAME shuffled.${name} COMMAND ${name} --gtest_shuffle)
  set_tests_properties(shuffled.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A libFuzzer target: quor_fuzz_target(<name> SOURCE file CORPUS dir LIBS ...).
# The fuzz build makes <name>_fuzz; the normal test build makes a replay driver that
# runs every corpus file through the same entry point.
function(quor_fuzz_target name)
  cmake_parse_arguments(Q "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  get_filename_component(src ${Q_SOURCE} ABSOLUTE)
  get_filename_component(corpus ${Q_CORPUS} ABSOLUTE)
  if(QUOR_FUZZ)
    add_executable(${name}_fuzz ${src})
    quor_apply_common(${name}_fuzz)
    target_compile_options(${name}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name}_fuzz PRIVATE ${Q_LIBS})
  elseif(QUOR_TESTS)
    add_executable(${name}_replay ${src} ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    quor_apply_common(${name}_replay)
    target_link_libraries(${name}_replay PRIVATE ${Q_LIBS})
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${corpus})
    set_tests_properties(fuzz_replay.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# A module of the program's own, loaded on first use (platform/modules.h): libquor_<name>.so in the
# program folder beside the executable. It links Qt and the libraries it was made for, never the
# quorcore libraries. quor_module(<name> SOURCES ... LIBS ...) makes target quor_<name>; the core
# library that loads it adds it as a dependency, so whatever links that library finds it built.
function(quor_module name)
  cmake_parse_arguments(Q "" "" "SOURCES;LIBS" ${ARGN})
  add_library(quor_${name} MODULE ${Q_SOURCES})
  quor_apply_common(quor_${name})
  set_target_properties(quor_${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${QUOR_STAGE_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(quor_${name} PRIVATE Qt6::Core Qt6::Gui ${Q_LIBS})
endfunction()
