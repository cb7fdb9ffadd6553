# How a folder becomes a library, a test program or a benchmark. Each takes every source file in and below the folder
# of the calling CMakeLists.txt.

set(VELUMINE_BIN_DIR ${PROJECT_BINARY_DIR}/bin)
set(VELUMINE_LIB_DIR ${PROJECT_BINARY_DIR}/lib)
set(VELUMINE_DATA_DIR "${PROJECT_BINARY_DIR}/share/Orvella/Velumine 7")

# Everything that is shipped: programs, plug-ins and factory data add themselves with add_dependencies.
add_custom_target(product)

# Lists the sources of the calling folder, less the files and sub-folders named after `result`.
function(velumine_folder_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.h)
    foreach(excluded IN LISTS ARGN)
        list(FILTER sources EXCLUDE REGEX "^${excluded}(/|$)")
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# velumine_add_library(<name> [MOC] [KERNELS] [PUBLIC <libs>] [PRIVATE <libs>] [EXCLUDE <files or folders>])
#   MOC      the library has Q_OBJECT classes
#   KERNELS  the library has pixel loops, which are worth the optimiser's full effort
function(velumine_add_library name)
    cmake_parse_arguments(ARG "MOC;KERNELS" "" "PUBLIC;PRIVATE;EXCLUDE" ${ARGN})
    velumine_folder_sources(sources ${ARG_EXCLUDE})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    set_target_properties(${name} PROPERTIES AUTOMOC ${ARG_MOC} AUTOGEN_ORIGIN_DEPENDS OFF)
    if(ARG_KERNELS)
        target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O3>)
    endif()
endfunction()

# velumine_add_tests(<name> [WINDOWS] [MOC] [LINKS <libs>] [DEPENDS <targets>] [EXCLUDE <files or folders>])
#   WINDOWS  the tests open windows: each gets an X server of its own and a QApplication
#   DEPENDS  programs or data that the tests start or read
# Every test runs in a process of its own and is labelled with its folder.
function(velumine_add_tests name)
    cmake_parse_arguments(ARG "WINDOWS;MOC" "" "LINKS;DEPENDS;EXCLUDE" ${ARGN})
    velumine_folder_sources(sources ${ARG_EXCLUDE})
    file(RELATIVE_PATH label ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    add_executable(${name} ${sources})
    if(ARG_WINDOWS)
        target_link_libraries(${name} PRIVATE ${ARG_LINKS} window_test_main)
        string(APPEND label ":windows")
    else()
        target_link_libraries(${name} PRIVATE ${ARG_LINKS} plain_test_main)
        add_dependencies(windowless_tests ${name})
    endif()
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O1>)

    # One folder below the build, as the programs are, so that "../share" finds the factory data.
    set_target_properties(${name} PROPERTIES AUTOMOC ${ARG_MOC} RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/testbin)
    set(environment)
    if(VELUMINE_RUN_ENVIRONMENT)
        set(environment ENVIRONMENT ${VELUMINE_RUN_ENVIRONMENT})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES LABELS ${label} TIMEOUT 300 ${environment})
endfunction()

# velumine_add_benchmarks(<name> [LINKS <libs>] [EXCLUDE <files or folders>])
function(velumine_add_benchmarks name)
    cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE" ${ARGN})
    velumine_folder_sources(sources ${ARG_EXCLUDE})
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchbin)
endfunction()
