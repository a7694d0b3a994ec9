# Fuzz targets of the readers of untrusted bytes. Every build replays a reader's seed corpus in
# tests/fixtures/fuzz/<reader>/ with mutations under CTest; with PB_FUZZ (clang) every library is
# instrumented for coverage and the same entry points also become libFuzzer executables (target
# fuzz_targets), each run by CTest for PB_FUZZ_SECONDS on its seeds, new inputs going to a work
# folder (label "fuzz", `make fuzz`).
option(PB_FUZZ "Build libFuzzer targets of the readers of untrusted bytes (needs clang)" OFF)
set(PB_FUZZ_SECONDS 20 CACHE STRING "How long each libFuzzer target runs under CTest")

if(PB_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PB_FUZZ needs clang (configure with CMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(fuzz_targets)
endif()

#   pb_fuzz_target(<reader> SOURCES files... LINKS libs... [POSITIONS n] [FULL_STACKS])
# The sources define LLVMFuzzerTestOneInput (tests/fuzz/fuzz_reader.h) for one reader; POSITIONS
# is how many places of each seed the replay mutates (fewer for readers slow per input);
# FULL_STACKS unwinds every allocation fully, for readers over libraries built without frame
# pointers, whose leaks tests/fuzz/lsan.supp names by function.
function(pb_fuzz_target reader)
  cmake_parse_arguments(ARG "FULL_STACKS" "POSITIONS" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_POSITIONS)
    set(ARG_POSITIONS 512)
  endif()
  set(driver ${PROJECT_SOURCE_DIR}/tests/fuzz)
  set(corpus ${PROJECT_SOURCE_DIR}/tests/fixtures/fuzz/${reader})
  # Leaks inside the libraries the readers use, not the readers' own.
  set(lsan LSAN_OPTIONS=suppressions=${driver}/lsan.supp)
  set(sanitizers ${lsan})
  set(asan allocator_may_return_null=1)
  if(ARG_FULL_STACKS)
    list(APPEND sanitizers ASAN_OPTIONS=fast_unwind_on_malloc=0)
    set(asan ${asan}:fast_unwind_on_malloc=0)
  endif()
  add_executable(${reader}_fuzz_replay ${ARG_SOURCES} ${driver}/fuzz_replay_main.cpp)
  target_include_directories(${reader}_fuzz_replay PRIVATE ${driver})
  target_link_libraries(${reader}_fuzz_replay PRIVATE ${ARG_LINKS})
  set_target_properties(${reader}_fuzz_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                         ${PROJECT_BINARY_DIR}/tests)
  add_test(NAME fuzz_replay_${reader}
           COMMAND ${reader}_fuzz_replay --positions ${ARG_POSITIONS} ${corpus})
  set_tests_properties(fuzz_replay_${reader} PROPERTIES ENVIRONMENT "${sanitizers}")

  if(PB_FUZZ)
    add_executable(${reader}_fuzz ${ARG_SOURCES})
    target_include_directories(${reader}_fuzz PRIVATE ${driver})
    target_link_libraries(${reader}_fuzz PRIVATE ${ARG_LINKS})
    target_compile_options(${reader}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${reader}_fuzz PRIVATE -fsanitize=fuzzer)
    set_target_properties(${reader}_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                    ${PROJECT_BINARY_DIR}/tests)
    add_dependencies(fuzz_targets ${reader}_fuzz)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus_${reader})
    add_test(NAME fuzz_${reader}
             COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=${asan} ${lsan}
                     $<TARGET_FILE:${reader}_fuzz> -max_total_time=${PB_FUZZ_SECONDS}
                     -rss_limit_mb=4096 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${reader}-
                     ${work} ${corpus})
    # The run itself plus time to load the seeds and to write a finding.
    math(EXPR timeout "${PB_FUZZ_SECONDS} + 300")
    set_tests_properties(fuzz_${reader} PROPERTIES FIXTURES_REQUIRED fuzz_corpus_${reader}
                                                   LABELS fuzz TIMEOUT ${timeout})
    add_test(NAME fuzz_corpus_${reader} COMMAND ${CMAKE_COMMAND} -E make_directory ${work})
    set_tests_properties(fuzz_corpus_${reader} PROPERTIES FIXTURES_SETUP fuzz_corpus_${reader})
  endif()
endfunction()
