# Precompiled headers for the heavy library headers that most sources include,
# where they pay: with clang a source compiles 1.6 to 2.1 times faster, while
# with GCC the build takes longer with them than without (loading a header this
# large costs more than parsing what a source uses), so GCC builds use none.
# The libraries share one header built for tavlo_core (their flags are the
# same); the test suite builds its own with the test frameworks added.
#
# The code Qt generates for the views (a source per QML file, each little more
# than its includes) has its own, with either compiler: a source takes a
# quarter of the time with it.
set(TAVLO_LIBRARY_PCH <nlohmann/json.hpp> <boost/url.hpp>)
set(TAVLO_TEST_PCH ${TAVLO_LIBRARY_PCH} <gtest/gtest.h> <gmock/gmock.h>)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(TAVLO_PRECOMPILE ON)
else()
    set(TAVLO_PRECOMPILE OFF)
endif()

function(tavlo_library_pch target)
    if(NOT TAVLO_PRECOMPILE)
        return()
    endif()
    if(target STREQUAL "tavlo_core")
        target_precompile_headers(${target} PRIVATE ${TAVLO_LIBRARY_PCH})
    else()
        target_precompile_headers(${target} REUSE_FROM tavlo_core)
    endif()
endfunction()

function(tavlo_test_pch target)
    if(TAVLO_PRECOMPILE)
        target_precompile_headers(${target} PRIVATE ${TAVLO_TEST_PCH})
    endif()
endfunction()

# The Qt backend's test programs include Qt's widely used headers in every
# source: with clang they come precompiled, with the test frameworks or Qt
# Widgets where a target asks (a third less time; the desktop program's
# pieces and the picture tool, with fewer and lighter sources, gain nothing).
set(TAVLO_QT_PCH <QtCore/QObject> <QtCore/QString> <QtCore/QVariant> <QtGui/QGuiApplication>
    <QtGui/QImage> <QtQml/QQmlComponent> <QtQml/QQmlEngine> <QtQuick/QQuickItem>
    <QtQuick/QQuickWindow>)

function(tavlo_qt_pch target)
    if(TAVLO_PRECOMPILE)
        target_precompile_headers(${target} PRIVATE ${TAVLO_QT_PCH} ${ARGN})
    endif()
endfunction()

# The headers that qmlcachegen's sources include.
set(TAVLO_QML_PCH <QtQml/qqmlprivate.h> <QtQml/qjsengine.h> <QtQml/qjsprimitivevalue.h>
    <QtQml/qjsvalue.h> <QtQml/qqmlcomponent.h> <QtQml/qqmlcontext.h> <QtQml/qqmlengine.h>
    <QtCore/qdatetime.h> <QtCore/qobject.h> <QtCore/qstring.h> <QtCore/qstringlist.h>
    <QtCore/qurl.h> <QtCore/qvariant.h> <type_traits>)

function(tavlo_qml_pch target)
    target_precompile_headers(${target} PRIVATE ${TAVLO_QML_PCH})
endfunction()

# The macOS compile check compiles each source of the core alone (see
# TavloUnity.cmake), which makes each read its own standard library headers:
# two thirds of its time. They come precompiled instead, with the JSON
# library: each source still compiles alone with its own headers, in half the
# time. The Objective-C++ sources of the backend take none, so that each
# still shows the frameworks it imports.
set(TAVLO_MACOS_CHECK_PCH <algorithm> <chrono> <functional> <map> <memory> <mutex> <optional>
    <set> <sstream> <string> <string_view> <unordered_map> <variant> <vector> <nlohmann/json.hpp>)

function(tavlo_macos_check_pch target)
    target_precompile_headers(${target} PRIVATE ${TAVLO_MACOS_CHECK_PCH})
endfunction()
