# Install rules and the Debian package. `cmake --install <build> --prefix P`
# puts the program in P/bin, the content in P/share/marrowfen (where the
# program finds it from its own folder), and the desktop entry, icons,
# software-centre metadata and manual page where desktops look for them.
# `cpack -G DEB` (scripts/package) turns the same rules into a .deb.
if(NOT TARGET marrowfen)
  return()
endif()

set(MARROWFEN_APP_ID org.marrowfen.Marrowfen)
set(MARROWFEN_HOMEPAGE https://marrowfen.org/)  # the metainfo's and the package's
set(MARROWFEN_RELEASE_DATE 2026-12-25)  # of PROJECT_VERSION; the changelog names it too
set(MARROWFEN_ICON_SIZES 16 24 32 48 64 128 256 512)
set(desktop_src ${PROJECT_SOURCE_DIR}/desktop)
set(desktop_out ${PROJECT_BINARY_DIR}/desktop)

install(TARGETS marrowfen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The manifests only feed the catalog tool.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/marrowfen
        PATTERN "*.manifest" EXCLUDE)

# The system-wide settings, all commented out: <prefix>/etc/marrowfen.conf,
# where the program looks; the package moves it to /etc as a conffile.
install(FILES ${desktop_src}/marrowfen.conf DESTINATION ${CMAKE_INSTALL_SYSCONFDIR})
install(FILES ${desktop_src}/${MARROWFEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS MARROWFEN_ICON_SIZES)
  install(FILES ${PROJECT_SOURCE_DIR}/content/icons/marrowfen-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${MARROWFEN_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/content/icons/marrowfen.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${MARROWFEN_APP_ID}.svg)

configure_file(${desktop_src}/${MARROWFEN_APP_ID}.metainfo.xml.in ${desktop_out}/${MARROWFEN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${desktop_out}/${MARROWFEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go in compressed, without time stamps, so
# two builds give the same bytes.
configure_file(${desktop_src}/marrowfen.6.in ${desktop_out}/marrowfen.6 @ONLY)
add_custom_command(OUTPUT ${desktop_out}/marrowfen.6.gz ${desktop_out}/changelog.gz
  COMMAND sh -c "gzip -9nc marrowfen.6 > marrowfen.6.gz && gzip -9nc '${desktop_src}/changelog' > changelog.gz"
  DEPENDS ${desktop_out}/marrowfen.6 ${desktop_src}/changelog
  WORKING_DIRECTORY ${desktop_out} VERBATIM)
add_custom_target(marrowfen_docs ALL DEPENDS ${desktop_out}/marrowfen.6.gz ${desktop_out}/changelog.gz)
install(FILES ${desktop_out}/marrowfen.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The machine-readable copyright file, made from content/CREDITS.
find_program(MARROWFEN_PYTHON3 python3 REQUIRED)
file(GLOB licence_texts ${PROJECT_SOURCE_DIR}/tools/copyright/licenses/*.txt)
add_custom_command(OUTPUT ${desktop_out}/copyright
  COMMAND ${MARROWFEN_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/copyright/make_copyright.py ${desktop_out}/copyright
  DEPENDS ${PROJECT_SOURCE_DIR}/content/CREDITS ${PROJECT_SOURCE_DIR}/tools/copyright/make_copyright.py ${licence_texts}
  VERBATIM)
add_custom_target(marrowfen_copyright ALL DEPENDS ${desktop_out}/copyright)
install(FILES ${desktop_out}/copyright ${desktop_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog's newest entry must be this version, or the package and its
# changelog disagree.
file(STRINGS ${desktop_src}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^marrowfen \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "desktop/changelog starts with '${changelog_head}', not version ${PROJECT_VERSION}")
endif()

# The Debian package. Library dependencies come from dpkg-shlibdeps; the
# font packages the game opens at run time (engine/ui/font.h) are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marrowfen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Marrowfen team <team@marrowfen.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "painting game for young children")
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Seven friends on the city map need rescuing. Children tap an alert and
colour the friend in with textured brushes and a paint bucket; a finished
picture brings the friend home and is saved in the pictures folder.

Big buttons, spoken help and no reading needed; the grown-ups area sits
behind a parent gate.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MARROWFEN_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# A parent's edits of /etc/marrowfen.conf survive upgrades.
file(WRITE ${PROJECT_BINARY_DIR}/debian/conffiles "/etc/marrowfen.conf\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/conffiles)
if(CMAKE_INSTALL_BINDIR STREQUAL "bin")
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_games_layout.cmake)
endif()
include(CPack)
