# Install rules (GNUInstallDirs), the desktop integration files and the .deb made by cpack.
include(GNUInstallDirs)
# Installing and packaging take what `cmake --build` made and build nothing themselves, so a
# package made while the tests run never relinks a program under them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The desktop entry's name; also the window's class (DesktopEntryId in platform/SdlDesktop.h).
set(QUINTARA_APP_ID org.quintara.analyzer)
set(QUINTARA_DIST ${PROJECT_SOURCE_DIR}/dist)

foreach(program quintara quintara-history quintara-snap)
  if(TARGET ${program})
    target_compile_definitions(${program} PRIVATE QUINTARA_VERSION="${PROJECT_VERSION}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The theme icons: the 32 x 32 pixel map and its whole enlargements, made at build time.
add_executable(make_icons ${PROJECT_SOURCE_DIR}/tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE q_resources PNG::PNG)
set(QUINTARA_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(QUINTARA_ICON_SIZES 32 64 128 256)
set(icon_files "")
set(icon_dirs "")
foreach(size ${QUINTARA_ICON_SIZES})
  list(APPEND icon_dirs ${QUINTARA_ICON_DIR}/${size}x${size}/apps)
  list(APPEND icon_files ${QUINTARA_ICON_DIR}/${size}x${size}/apps/${QUINTARA_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dirs}
                   COMMAND make_icons ${QUINTARA_ICON_DIR} ${QUINTARA_APP_ID}
                   DEPENDS make_icons
                   COMMENT "Making the theme icons")
add_custom_target(quintara-icons ALL DEPENDS ${icon_files})
foreach(size ${QUINTARA_ICON_SIZES})
  install(FILES ${QUINTARA_ICON_DIR}/${size}x${size}/apps/${QUINTARA_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Text files that carry the version. The manual pages and the changelog go in compressed, as
# Debian has them (gzip -n: no name or time inside, so the same sources give the same bytes).
find_program(GZIP gzip REQUIRED)
set(gzipped_files "")
foreach(page quintara.1 quintara-history.1 quintara-snap.1)
  configure_file(${QUINTARA_DIST}/${page} ${CMAKE_BINARY_DIR}/dist/${page} @ONLY)
  list(APPEND gzipped_files ${CMAKE_BINARY_DIR}/dist/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/dist/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(${QUINTARA_DIST}/changelog ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
list(APPEND gzipped_files ${CMAKE_BINARY_DIR}/dist/changelog.gz)
foreach(file ${gzipped_files})
  string(REGEX REPLACE "\\.gz$" "" plain ${file})
  add_custom_command(OUTPUT ${file} COMMAND ${GZIP} -9nkf ${plain} DEPENDS ${plain}
                     COMMENT "Compressing ${plain}")
endforeach()
add_custom_target(quintara-gzipped ALL DEPENDS ${gzipped_files})
install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.gz ${QUINTARA_DIST}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(${QUINTARA_DIST}/${QUINTARA_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/dist/${QUINTARA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${QUINTARA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUINTARA_DIST}/${QUINTARA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUINTARA_DIST}/quintara-history.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME quintara-history)

# cpack -G DEB: the Depends come from dpkg-shlibdeps on the installed programs.
set(CPACK_PACKAGE_NAME quintara)
set(CPACK_PACKAGE_VENDOR "The Quintara developers")
set(CPACK_PACKAGE_CONTACT "The Quintara developers <quintara@quintara.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lottery draw-history analyzer for the Quintara game")
# Lines under 80 columns, as Debian shows them.
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop analyzer of the draw history of Quintara, a five-number lottery\n"
    "game: frequency, regression, conjunction, overdue, patterns, skips, charts\n"
    "over a chosen date and a random numbers generator, in one 640 x 480 window\n"
    "scaled crisply. With quintara-history (CSV and reports) and quintara-snap\n"
    "(pictures without a display).")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
