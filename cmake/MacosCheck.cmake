# Toolchain for the macOS compile check on machines that cannot run macOS:
# clang targeting arm64-apple-macos14 against the macOS SDK headers. Objects
# compile; nothing links, so the check builds object libraries only.
#
#   cmake -S . -B build/macos-check -DCMAKE_TOOLCHAIN_FILE=cmake/MacosCheck.cmake \
#         [-DTAVLO_MACOS_SDK=<sdk>] [-DTAVLO_MACOS_CXX=<compiler>]
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR arm64)

get_filename_component(_tavlo_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(TAVLO_MACOS_SDK "${_tavlo_source_dir}/../shared/macos-sdk"
    CACHE PATH "The macOS SDK headers the check compiles against")
set(TAVLO_MACOS_CXX "${_tavlo_source_dir}/../shared/tools/macos-cxx"
    CACHE FILEPATH "A clang driver for arm64-apple-macos14 using those headers")
if(NOT EXISTS "${TAVLO_MACOS_SDK}/include")
    message(FATAL_ERROR "No macOS SDK headers at ${TAVLO_MACOS_SDK}; set TAVLO_MACOS_SDK")
endif()
if(NOT EXISTS "${TAVLO_MACOS_CXX}")
    message(FATAL_ERROR "No macOS compiler at ${TAVLO_MACOS_CXX}; set TAVLO_MACOS_CXX")
endif()
# Try-compile runs in a nested project that sees only the listed variables.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVLO_MACOS_SDK TAVLO_MACOS_CXX)

include("${CMAKE_CURRENT_LIST_DIR}/MacosSdkMirror.cmake")
tavlo_mirror_macos_sdk("${TAVLO_MACOS_SDK}" "${TAVLO_MACOS_CXX}"
    "${_tavlo_source_dir}/build/macos-sdk-mirror" _tavlo_sdk _tavlo_cxx)

# ICU from a complete set of its headers (they are the same on every system).
set(TAVLO_MACOS_ICU_INCLUDE "/usr/include"
    CACHE PATH "A folder whose unicode/ holds a complete ICU's headers")
set(_tavlo_icu "${_tavlo_source_dir}/build/macos-sdk-mirror/icu-include")
if(NOT EXISTS "${_tavlo_icu}/unicode")
    file(MAKE_DIRECTORY "${_tavlo_icu}")
    file(CREATE_LINK "${TAVLO_MACOS_ICU_INCLUDE}/unicode" "${_tavlo_icu}/unicode" SYMBOLIC)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVLO_MACOS_ICU_INCLUDE)

set(CMAKE_CXX_COMPILER "${_tavlo_cxx}")
set(CMAKE_OBJCXX_COMPILER "${_tavlo_cxx}")
# The SDK is the system root, so none of this machine's own system headers
# (/usr/include) stand in for what the SDK lacks.
set(CMAKE_CXX_FLAGS_INIT "-isysroot ${_tavlo_sdk} -isystem ${_tavlo_icu}")
set(CMAKE_OBJCXX_FLAGS_INIT "${CMAKE_CXX_FLAGS_INIT}")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_OSX_SYSROOT "")
set(CMAKE_OSX_DEPLOYMENT_TARGET "")
find_program(TAVLO_MACOS_AR NAMES llvm-ar-19 llvm-ar REQUIRED)
set(CMAKE_AR "${TAVLO_MACOS_AR}")
# Only linking needs it, and nothing links here.
find_program(TAVLO_MACOS_INSTALL_NAME_TOOL NAMES llvm-install-name-tool-19 llvm-install-name-tool true)
set(CMAKE_INSTALL_NAME_TOOL "${TAVLO_MACOS_INSTALL_NAME_TOOL}")

set(TAVLO_MACOS_CHECK ON CACHE BOOL "Compile-check the macOS build: object libraries only" FORCE)
