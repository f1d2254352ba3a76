# The release: the version the programs print, what `cmake --install` puts where, the icons
# the game draws of itself, and the Debian package (`cpack`, as scripts/package.sh runs it).
set(ORRERY_VERSION 1.0.0)

# The commit is read at every build, and the source rewritten only when it changes.
set(ORRERY_VERSION_SOURCE ${CMAKE_BINARY_DIR}/generated/version.cpp)
add_custom_target(orrery_version_source
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT=${ORRERY_VERSION_SOURCE}
          -DVERSION=${ORRERY_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/write_version.cmake
  BYPRODUCTS ${ORRERY_VERSION_SOURCE}
  VERBATIM)
add_library(orrery_version STATIC ${ORRERY_VERSION_SOURCE})
add_dependencies(orrery_version orrery_version_source)
target_include_directories(orrery_version PRIVATE ${PROJECT_SOURCE_DIR}/src)
foreach(program orrery orrery-lab)
  if(TARGET ${program})
    target_link_libraries(${program} PRIVATE orrery_version)
  endif()
endforeach()

if(EMSCRIPTEN OR NOT TARGET orrery)
  return()
endif()

# Installed under /usr as Debian lays out games: programs in games/, data in share/orrery.
install(TARGETS orrery orrery-lab RUNTIME DESTINATION games)
install(DIRECTORY examples/ DESTINATION share/orrery/examples)
install(DIRECTORY systems/ DESTINATION share/orrery/systems)
# The font is Debian's own; the game finds it through its data folder.
install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/orrery/fonts)
  file(CREATE_LINK /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
       \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/orrery/fonts/DejaVuSans.ttf SYMBOLIC)")
install(FILES packaging/orrery.desktop DESTINATION share/applications)
install(FILES packaging/orrery.metainfo.xml DESTINATION share/metainfo)
install(FILES packaging/orrery-kiosk.service DESTINATION lib/systemd/user)
install(FILES packaging/copyright DESTINATION share/doc/orrery)

# Manual pages, compressed as Debian keeps them.
set(ORRERY_MAN_PAGES)
foreach(page orrery.6 orrery-lab.6)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${page})
  list(APPEND ORRERY_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()

# The icons and the store's screenshots, drawn by the game itself without a display.
# Below 256 pixels the view holds too little of the system to read; desktops scale these down.
set(ORRERY_ICON_SIZES 256 512)
set(ORRERY_PICTURES)
foreach(size ${ORRERY_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/orrery.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps
    COMMAND $<TARGET_FILE:orrery-lab> shot ${PROJECT_SOURCE_DIR}/packaging/icon.play.json ${icon}
            --size ${size}x${size} --no-interface > /dev/null
    DEPENDS orrery-lab ${PROJECT_SOURCE_DIR}/packaging/icon.play.json)
  list(APPEND ORRERY_PICTURES ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps OPTIONAL)
endforeach()
set(ORRERY_SCREENSHOT ${CMAKE_BINARY_DIR}/screenshots/play.png)
add_custom_command(OUTPUT ${ORRERY_SCREENSHOT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/screenshots
  COMMAND $<TARGET_FILE:orrery-lab> shot ${PROJECT_SOURCE_DIR}/docs/readme.play.json
          ${ORRERY_SCREENSHOT} --size 1280x720 > /dev/null
  DEPENDS orrery-lab ${PROJECT_SOURCE_DIR}/docs/readme.play.json)
list(APPEND ORRERY_PICTURES ${ORRERY_SCREENSHOT})
install(FILES ${ORRERY_SCREENSHOT} DESTINATION share/orrery/screenshots OPTIONAL)
install(FILES ${ORRERY_MAN_PAGES} DESTINATION share/man/man6 OPTIONAL)
# Not part of every build: scripts/package.sh builds it before cpack.
add_custom_target(orrery_package_files DEPENDS ${ORRERY_PICTURES} ${ORRERY_MAN_PAGES})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orrery)
set(CPACK_PACKAGE_VERSION ${ORRERY_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Orrery developers <orrery@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gravity sandbox of planets, stars, asteroids and comets")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "gravity sandbox of planets, stars, asteroids and comets\nDrop planets, stars, asteroids and comets into space and watch every body pull every other. Built to run unattended as a kiosk: a systemd user unit restarts it after any exit. Includes orrery-lab, the game's headless tool.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries come from dpkg-shlibdeps; what the programs open at run time (the GL
# driver, the font) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-dejavu-core, libgl1-mesa-dri, libegl-mesa0, libglx-mesa0, libegl1, libgles2")
set(CPACK_STRIP_FILES ON)
include(CPack)
