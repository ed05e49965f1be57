# Precompiled headers for the heavy library headers that most sources include.
# The libraries share one header built for tavlo_core (their flags are the
# same); the test suite builds its own with the test frameworks added.
set(TAVLO_LIBRARY_PCH <nlohmann/json.hpp> <boost/url.hpp>)
set(TAVLO_TEST_PCH ${TAVLO_LIBRARY_PCH} <gtest/gtest.h> <gmock/gmock.h>)

function(tavlo_library_pch target)
    if(target STREQUAL "tavlo_core")
        target_precompile_headers(${target} PRIVATE ${TAVLO_LIBRARY_PCH})
    else()
        target_precompile_headers(${target} REUSE_FROM tavlo_core)
    endif()
endfunction()
