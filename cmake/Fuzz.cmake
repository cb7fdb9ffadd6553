# The fuzz build: clang with libFuzzer's coverage instrumentation, under the address and undefined-behaviour
# sanitisers (the preset "fuzz" sets these). Only the fuzz targets link the fuzzer's own main.

option(VELUMINE_FUZZ "Build the fuzz targets of tests/fuzz (clang only)" OFF)

if(VELUMINE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang; use the preset \"fuzz\"")
    endif()
    # The sanitiser set-up names a few warnings that only g++ knows.
    add_compile_options(-Wno-unknown-warning-option)
    # Optimised as far as still keeps the sanitisers' reports readable; the fuzzer's speed depends on it.
    add_compile_options(-O2 -gline-tables-only)
endif()
