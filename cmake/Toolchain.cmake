# Language, warnings, sanitisers and the tools that shorten a build.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# The static libraries also go into the plug-ins, which export nothing but their entry points.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# A library compiles without waiting for the libraries it links.
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# No fused multiply-add: a picture must not depend on the processor that rendered it.
add_compile_options(-Wall -Wextra -Werror -ffp-contract=off -fno-math-errno)

# Several Qt 5 headers combine enumerations in ways that C++20 deprecates.
add_compile_options(-Wno-deprecated-enum-enum-conversion)

set(VELUMINE_SANITIZERS "" CACHE STRING "Sanitisers to build with, as -fsanitize takes them")
if(VELUMINE_SANITIZERS)
    add_compile_options(-fsanitize=${VELUMINE_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)
    # Instrumented code misleads the flow analysis behind these warnings.
    add_compile_options(-Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow -Wno-restrict)
    add_link_options(-fsanitize=${VELUMINE_SANITIZERS})
endif()

# What the tests and the generators that the build runs are started with: under the thread sanitiser, the list of its
# reports that are known to be false; under the address sanitiser, a failed allocation that returns null as it does
# without it, so that the program's own answer to a lack of memory is what the tests see.
set(VELUMINE_RUN_ENVIRONMENT "")
if(VELUMINE_SANITIZERS MATCHES "thread")
    set(VELUMINE_RUN_ENVIRONMENT "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan.supp")
elseif(VELUMINE_SANITIZERS MATCHES "address")
    set(VELUMINE_RUN_ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1")
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # Relative paths let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Fuzz.cmake)
