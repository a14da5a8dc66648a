# Options every library is compiled with: library code builds without
# warnings, and optimised builds use -O3 (GCC leaves 8-bit pixel loops
# scalar at -O2, which is also CMake's RelWithDebInfo level).
function(marrowfen_library_options name)
  # The fuzz build uses clang, whose warnings differ from GCC's: they are not errors there.
  if(NOT MARROWFEN_FUZZ)
    target_compile_options(${name} PRIVATE -Werror)
  endif()
  # GCC 12 at -O3 misreads std::string's inlined appends as overlapping
  # copies (-Wrestrict on char_traits' memcpy); it stays a warning there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-Wno-error=restrict>)
  endif()
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O3>)
endfunction()

# Options every test program and test library is compiled with: warnings
# are errors there too, less two of GCC 12's that misfire on the standard
# library's inlined string and vector code at -O2 (false positives in code
# the tests only call).
function(marrowfen_test_options name)
  if(NOT MARROWFEN_FUZZ)
    target_compile_options(${name} PRIVATE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
endfunction()

# marrowfen_library(<target> DEPS <libs...> [PRIVATE_DEPS <libs...>] [FOLDERS <subfolders...>])
# Builds every .cpp in the calling folder (and its detail/ subfolder) into one
# library named marrowfen_<target>, exposes the checkout root as its include
# root and adds it to marrowfen::all. FOLDERS names subfolders of a library
# made of several parts (each with its own detail/), whose sources join it.
function(marrowfen_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;FOLDERS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
  foreach(folder IN LISTS ARG_FOLDERS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/detail/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  set(name marrowfen_${target})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    marrowfen_library_options(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(marrowfen::${target} ALIAS ${name})
  target_link_libraries(marrowfen_all INTERFACE ${name})
endfunction()

# marrowfen_test(<name> LIBS <libs...> [LABELS <labels...>]): one GoogleTest
# program per test folder. Label "portable" marks the programs scripts/test
# runs a second time with the vector rows switched off (MARROWFEN_DISABLE_SIMD).
function(marrowfen_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} marrowfen_testsupport GTest::gtest_main GTest::gmock)
  marrowfen_test_options(${name})
  set(properties ENVIRONMENT "MARROWFEN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  # Tests in other languages use the build's catalogues (EngineTest::LocaleDir).
  if(TARGET marrowfen_catalogues)
    add_dependencies(${name} marrowfen_catalogues)
  endif()
endfunction()

# marrowfen_program_test(<name> LIBS <libs...> [LABELS <labels...>]): a test
# program that runs the marrowfen program itself (its path in
# MARROWFEN_PROGRAM), built after it.
function(marrowfen_program_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  marrowfen_test(${name} LIBS ${ARG_LIBS} LABELS ${ARG_LABELS})
  target_compile_definitions(${name} PRIVATE MARROWFEN_PROGRAM="$<TARGET_FILE:marrowfen>")
  add_dependencies(${name} marrowfen)
endfunction()
