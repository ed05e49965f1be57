# Tavlo.app on macOS: the application bundle around the entry point, with the
# Qt interface and the macOS backend over it, the information dictionary, the icon and images, and the
# mediaremote-adapter helper (its Perl script among the resources, its
# framework among the private frameworks). Included from src/ on Apple only.
include(ExternalProject)

if(NOT TAVLO_BUILD_UI)
    message(WARNING "Tavlo.app is not built: its windows need the Qt interface (TAVLO_BUILD_UI).")
    return()
endif()

# ---- mediaremote-adapter -------------------------------------------------------
# Built from its public source at a pinned version. The archive is used only
# when its SHA-256 matches TAVLO_ADAPTER_SHA256, which has no default: the
# person who pins a version records the hash of the archive they checked.
# TAVLO_ADAPTER_SOURCE_DIR points at a local copy of the source instead (no
# download at all).
set(TAVLO_ADAPTER_VERSION "v0.3.0" CACHE STRING "The mediaremote-adapter release to build")
set(TAVLO_ADAPTER_URL
    "https://github.com/ungive/mediaremote-adapter/archive/refs/tags/${TAVLO_ADAPTER_VERSION}.tar.gz"
    CACHE STRING "Where the adapter's source archive is downloaded from")
set(TAVLO_ADAPTER_SHA256 "" CACHE STRING "The SHA-256 the adapter's archive must have")
set(TAVLO_ADAPTER_SOURCE_DIR "" CACHE PATH "A local copy of the adapter's source, used instead of the archive")

set(adapter_build_args
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_OSX_DEPLOYMENT_TARGET=14.0
    "-DCMAKE_OSX_ARCHITECTURES=${CMAKE_OSX_ARCHITECTURES}")
# Without either, the bundle is built without the helper.
set(adapter_ready ON)
if(TAVLO_ADAPTER_SOURCE_DIR)
    if(NOT EXISTS "${TAVLO_ADAPTER_SOURCE_DIR}/CMakeLists.txt")
        message(FATAL_ERROR "TAVLO_ADAPTER_SOURCE_DIR (${TAVLO_ADAPTER_SOURCE_DIR}) holds no adapter source")
    endif()
    ExternalProject_Add(mediaremote_adapter
        SOURCE_DIR "${TAVLO_ADAPTER_SOURCE_DIR}"
        CMAKE_ARGS ${adapter_build_args}
        BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --config Release
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS <BINARY_DIR>/MediaRemoteAdapter.framework)
elseif(TAVLO_ADAPTER_SHA256 MATCHES "^[0-9a-fA-F]{64}$")
    ExternalProject_Add(mediaremote_adapter
        URL "${TAVLO_ADAPTER_URL}"
        URL_HASH SHA256=${TAVLO_ADAPTER_SHA256}
        DOWNLOAD_EXTRACT_TIMESTAMP ON
        TLS_VERIFY ON
        CMAKE_ARGS ${adapter_build_args}
        BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --config Release
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS <BINARY_DIR>/MediaRemoteAdapter.framework)
else()
    message(WARNING
        "Tavlo.app is built without mediaremote-adapter ${TAVLO_ADAPTER_VERSION}, its now-playing\n"
        "helper. To include it, give the SHA-256 of ${TAVLO_ADAPTER_URL}\n"
        "as -DTAVLO_ADAPTER_SHA256=<64 hex digits> (checked before anything is built from it),\n"
        "or a local copy of its source as -DTAVLO_ADAPTER_SOURCE_DIR=<folder>.")
    set(adapter_ready OFF)
endif()
set(embed_adapter)
if(adapter_ready)
    ExternalProject_Get_Property(mediaremote_adapter SOURCE_DIR BINARY_DIR)
    set(embed_adapter
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${SOURCE_DIR}/bin/mediaremote-adapter.pl"
                "$<TARGET_BUNDLE_CONTENT_DIR:tavlo_app>/Resources/mediaremote-adapter.pl"
        COMMAND ${CMAKE_COMMAND} -E rm -rf
                "$<TARGET_BUNDLE_CONTENT_DIR:tavlo_app>/Frameworks/MediaRemoteAdapter.framework"
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${BINARY_DIR}/MediaRemoteAdapter.framework"
                "$<TARGET_BUNDLE_CONTENT_DIR:tavlo_app>/Frameworks/MediaRemoteAdapter.framework")
    unset(SOURCE_DIR)
    unset(BINARY_DIR)
endif()
# Whether Tavlo.app carries the helper (its layout test asks).
set(TAVLO_APP_HAS_ADAPTER ${adapter_ready} CACHE INTERNAL "Tavlo.app carries mediaremote-adapter")

# ---- The software-update framework (optional) -----------------------------------
# With a framework folder given, the updater is built in and the framework
# embedded; without it the application offers no updates.
set(TAVLO_UPDATE_FRAMEWORK "" CACHE PATH "Sparkle.framework to build the updater with (optional)")
set(TAVLO_UPDATE_FEED_URL "" CACHE STRING "The update feed's address, written as SUFeedURL (optional)")

# ---- The bundle --------------------------------------------------------------------
set(resources_dir "${CMAKE_SOURCE_DIR}/resources")
file(GLOB bundle_images CONFIGURE_DEPENDS "${resources_dir}/images/*.png")
set_source_files_properties(${bundle_images} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)

# The icon: every size of an icon set made from one picture.
set(iconset "${CMAKE_CURRENT_BINARY_DIR}/AppIcon.iconset")
set(icon "${CMAKE_CURRENT_BINARY_DIR}/AppIcon.icns")
set(icon_commands)
foreach(size 16 32 128 256 512)
    math(EXPR double "${size} * 2")
    list(APPEND icon_commands
        COMMAND sips -z ${size} ${size} "${resources_dir}/AppIcon.png"
                --out "${iconset}/icon_${size}x${size}.png"
        COMMAND sips -z ${double} ${double} "${resources_dir}/AppIcon.png"
                --out "${iconset}/icon_${size}x${size}@2x.png")
endforeach()
add_custom_command(OUTPUT "${icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${iconset}"
    ${icon_commands}
    COMMAND iconutil -c icns "${iconset}" -o "${icon}"
    DEPENDS "${resources_dir}/AppIcon.png"
    COMMENT "Making AppIcon.icns")
set_source_files_properties("${icon}" PROPERTIES GENERATED TRUE MACOSX_PACKAGE_LOCATION Resources)

set(TAVLO_BUNDLE_EXECUTABLE Tavlo)
set(TAVLO_BUNDLE_FEED_ENTRY "")
if(TAVLO_UPDATE_FEED_URL)
    set(TAVLO_BUNDLE_FEED_ENTRY "    <key>SUFeedURL</key>\n    <string>${TAVLO_UPDATE_FEED_URL}</string>\n")
endif()
configure_file("${resources_dir}/Info.plist.in" "${CMAKE_CURRENT_BINARY_DIR}/Info.plist" @ONLY)

add_executable(tavlo_app MACOSX_BUNDLE programs/ApplicationMain.cpp programs/MacApplication.mm
    ${bundle_images} "${icon}")
target_compile_options(tavlo_app PRIVATE $<$<COMPILE_LANGUAGE:OBJCXX>:-fobjc-arc>)
set_target_properties(tavlo_app PROPERTIES
    OUTPUT_NAME Tavlo
    MACOSX_BUNDLE_INFO_PLIST "${CMAKE_CURRENT_BINARY_DIR}/Info.plist")
target_link_libraries(tavlo_app PRIVATE tavlo_macos tavlo_qt tavlo_posix tavlo_warnings)
if(adapter_ready)
    add_dependencies(tavlo_app mediaremote_adapter)
endif()

if(TAVLO_UPDATE_FRAMEWORK)
    get_filename_component(update_framework_parent "${TAVLO_UPDATE_FRAMEWORK}" DIRECTORY)
    target_compile_options(tavlo_macos PRIVATE "-F${update_framework_parent}")
    target_link_options(tavlo_app PRIVATE "-F${update_framework_parent}" "-framework" "Sparkle"
        "LINKER:-rpath,@executable_path/../Frameworks")
endif()

# Qt goes inside the bundle (its frameworks, plugins and the QML modules the
# views import), so that Tavlo.app runs on a Mac without Qt. macdeployqt sits
# beside qmake in the Qt the build uses.
set(deploy_qt)
if(TARGET Qt6::qmake)
    get_target_property(qt_qmake Qt6::qmake IMPORTED_LOCATION)
    get_filename_component(qt_bin_dir "${qt_qmake}" DIRECTORY)
endif()
find_program(TAVLO_MACDEPLOYQT macdeployqt HINTS "${qt_bin_dir}")
if(TAVLO_MACDEPLOYQT)
    set(deploy_qt
        COMMAND "${TAVLO_MACDEPLOYQT}" "$<TARGET_BUNDLE_DIR:tavlo_app>"
                "-qmldir=${CMAKE_CURRENT_SOURCE_DIR}/ui" -always-overwrite)
else()
    message(WARNING "macdeployqt was not found: Tavlo.app will not carry Qt and runs only where "
                    "the Qt it was built against is installed.")
endif()

# ---- Signing -------------------------------------------------------------------------
# The entitlements go with every signature: a build with the hardened
# runtime may send Apple Events only with the automation entitlement (a
# notarised build without it fails every one with -1743). The hardened
# runtime comes with a signing identity (Developer ID, for notarising); an
# ad-hoc signature (the default, "-") carries no team, and the hardened
# runtime's library validation would then refuse the bundle's own Qt
# frameworks, so ad-hoc builds are signed without it.
set(TAVLO_SIGN_IDENTITY "-" CACHE STRING "The identity Tavlo.app is signed with (\"-\": ad hoc)")
set(entitlements "${resources_dir}/Tavlo.entitlements")
set(sign_options --entitlements "${entitlements}")
if(NOT TAVLO_SIGN_IDENTITY STREQUAL "-")
    list(APPEND sign_options --options runtime --timestamp)
endif()

# The helper goes where the application looks for it, Qt goes in; then the
# whole bundle is signed again, since copying changed it.
set(bundle_contents "$<TARGET_BUNDLE_CONTENT_DIR:tavlo_app>")
set(embed_update_framework)
if(TAVLO_UPDATE_FRAMEWORK)
    set(embed_update_framework
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${TAVLO_UPDATE_FRAMEWORK}"
                "${bundle_contents}/Frameworks/Sparkle.framework")
endif()
add_custom_command(TARGET tavlo_app POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle_contents}/Frameworks"
    ${embed_adapter}
    ${embed_update_framework}
    ${deploy_qt}
    COMMAND codesign --force --deep ${sign_options} --sign "${TAVLO_SIGN_IDENTITY}"
            "$<TARGET_BUNDLE_DIR:tavlo_app>"
    COMMENT "Placing mediaremote-adapter and Qt in Tavlo.app and signing it")
