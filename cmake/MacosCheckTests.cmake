# Only for the macOS compile check: a folder of macOS tests compiled as
# objects, nothing linked. The test framework's headers come from this
# machine, through a folder that holds nothing else, so no other header of
# this machine's system is seen. Without them the tests are not checked.
find_path(TAVLO_GTEST_INCLUDE gtest/gtest.h PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH)
set(TAVLO_CHECK_TEST_INCLUDE "${CMAKE_BINARY_DIR}/check-test-include")
if(TAVLO_GTEST_INCLUDE)
    foreach(library gtest gmock)
        if(EXISTS "${TAVLO_GTEST_INCLUDE}/${library}"
           AND NOT EXISTS "${TAVLO_CHECK_TEST_INCLUDE}/${library}")
            file(MAKE_DIRECTORY "${TAVLO_CHECK_TEST_INCLUDE}")
            file(CREATE_LINK "${TAVLO_GTEST_INCLUDE}/${library}"
                 "${TAVLO_CHECK_TEST_INCLUDE}/${library}" SYMBOLIC)
        endif()
    endforeach()
endif()

# `target`: an object library of `ARGN` (C++ and Objective-C++ with ARC), as
# the tests see the sources, with a bundle path standing in for Tavlo.app's.
function(tavlo_compile_check_tests target)
    if(NOT TAVLO_GTEST_INCLUDE)
        message(STATUS "No GoogleTest headers: ${target} is not compile-checked")
        return()
    endif()
    add_library(${target} OBJECT ${ARGN})
    target_include_directories(${target} PRIVATE
        "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
    target_include_directories(${target} SYSTEM PRIVATE "${TAVLO_CHECK_TEST_INCLUDE}")
    target_compile_definitions(${target} PRIVATE TAVLO_APP_BUNDLE="Tavlo.app")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:OBJCXX>:-fobjc-arc>)
    target_link_libraries(${target} PRIVATE tavlo_warnings)
    # The test framework, the heaviest header of every test, comes precompiled.
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
endfunction()
