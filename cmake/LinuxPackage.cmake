# What `cmake --install` places on a Linux system, and the Debian package
# CPack builds from it (`make package`): the program, its desktop entry and
# its icon in the hicolor theme, scalable and at the usual sizes.
include(GNUInstallDirs)

install(TARGETS tavlo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/app.tavlo.Tavlo.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(tavlo_icon_svg ${CMAKE_SOURCE_DIR}/resources/assets/AppIcon.svg)
set(tavlo_icon_sizes 16 22 24 32 48 64 128 256 512)
set(tavlo_icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
set(tavlo_icon_stamp ${CMAKE_BINARY_DIR}/icons/rendered.stamp)
add_executable(tavlo-icons ${CMAKE_SOURCE_DIR}/tools/icons/main.cpp)
target_link_libraries(tavlo-icons PRIVATE Qt6::Gui Qt6::Svg tavlo_warnings)
add_custom_command(OUTPUT ${tavlo_icon_stamp}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
        $<TARGET_FILE:tavlo-icons> ${tavlo_icon_svg} ${tavlo_icon_dir} ${tavlo_icon_sizes}
    COMMAND ${CMAKE_COMMAND} -E touch ${tavlo_icon_stamp}
    DEPENDS tavlo-icons ${tavlo_icon_svg}
    COMMENT "Rendering the application icon for the icon theme")
add_custom_target(tavlo_icons ALL DEPENDS ${tavlo_icon_stamp})
install(DIRECTORY ${tavlo_icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${tavlo_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME app.tavlo.Tavlo.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavlo)
set(CPACK_PACKAGE_VENDOR "Tavlo")
set(CPACK_PACKAGE_CONTACT "Tavlo <tavlo@tavlo.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sends the media keys to the player you choose")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the program links, by their Debian package names (from
# dpkg-shlibdeps), and what Qt loads at run time besides.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-layouts, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-shapes, qml6-module-qtqml-workerscript, qml6-module-qt5compat-graphicaleffects, libqt6svg6, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mpv-mpris")
include(CPack)
