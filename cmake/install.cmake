# Install rules and the Debian package. `cmake --install <build> --prefix P`
# puts the program in P/bin, the content in P/share/marrowfen (where the
# program finds it from its own folder), and the desktop entry, icons,
# software-centre metadata and manual page where desktops look for them.
# `cpack -G DEB` (scripts/package) turns the same rules into two .debs:
# marrowfen (the program and what the desktop reads) and marrowfen-data
# (Architecture: all, the content under share/marrowfen), as Debian splits
# its games; the rules' components are the packages.
if(NOT TARGET marrowfen)
  return()
endif()

set(MARROWFEN_APP_ID org.marrowfen.Marrowfen)
set(MARROWFEN_HOMEPAGE https://marrowfen.org/)  # the metainfo's and the package's
set(MARROWFEN_RELEASE_DATE 2026-12-25)  # of PROJECT_VERSION; the changelog names it too
set(MARROWFEN_ICON_SIZES 16 24 32 48 64 128 256 512)
set(desktop_src ${PROJECT_SOURCE_DIR}/desktop)
set(desktop_out ${PROJECT_BINARY_DIR}/desktop)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)
install(TARGETS marrowfen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The manifests only feed the catalog tool.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/marrowfen COMPONENT data
        PATTERN "*.manifest" EXCLUDE)

# The system-wide settings, all commented out: <prefix>/etc/marrowfen.conf,
# where the program looks; the package moves it to /etc as a conffile.
install(FILES ${desktop_src}/marrowfen.conf DESTINATION ${CMAKE_INSTALL_SYSCONFDIR})
# The desktop entry and the metadata carry every language's words from po/.
add_custom_command(OUTPUT ${desktop_out}/${MARROWFEN_APP_ID}.desktop
  COMMAND ${MARROWFEN_MSGFMT} --desktop --template=${desktop_src}/${MARROWFEN_APP_ID}.desktop -d ${MARROWFEN_PO_DIR}
          -o ${desktop_out}/${MARROWFEN_APP_ID}.desktop
  DEPENDS ${desktop_src}/${MARROWFEN_APP_ID}.desktop ${MARROWFEN_PO_FILES} VERBATIM)
install(FILES ${desktop_out}/${MARROWFEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS MARROWFEN_ICON_SIZES)
  install(FILES ${PROJECT_SOURCE_DIR}/content/icons/marrowfen-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${MARROWFEN_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/content/icons/marrowfen.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${MARROWFEN_APP_ID}.svg)

configure_file(${desktop_src}/${MARROWFEN_APP_ID}.metainfo.xml.in ${desktop_out}/en/${MARROWFEN_APP_ID}.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${desktop_out}/${MARROWFEN_APP_ID}.metainfo.xml
  COMMAND ${MARROWFEN_MSGFMT} --xml --template=${desktop_out}/en/${MARROWFEN_APP_ID}.metainfo.xml -d ${MARROWFEN_PO_DIR}
          -o ${desktop_out}/${MARROWFEN_APP_ID}.metainfo.xml
  DEPENDS ${desktop_out}/en/${MARROWFEN_APP_ID}.metainfo.xml ${MARROWFEN_PO_FILES} VERBATIM)
install(FILES ${desktop_out}/${MARROWFEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go in compressed, without time stamps, so
# two builds give the same bytes.
configure_file(${desktop_src}/marrowfen.6.in ${desktop_out}/marrowfen.6 @ONLY)
add_custom_command(OUTPUT ${desktop_out}/marrowfen.6.gz ${desktop_out}/changelog.gz
  COMMAND sh -c "gzip -9nc marrowfen.6 > marrowfen.6.gz && gzip -9nc '${desktop_src}/changelog' > changelog.gz"
  DEPENDS ${desktop_out}/marrowfen.6 ${desktop_src}/changelog
  WORKING_DIRECTORY ${desktop_out} VERBATIM)
# The manual page in each language names the game in that language.
set(translated_manuals "")
foreach(po IN LISTS MARROWFEN_PO_FILES)
  get_filename_component(code ${po} NAME_WE)
  set(manual ${desktop_out}/${code}/marrowfen.6.gz)
  add_custom_command(OUTPUT ${manual}
    COMMAND ${CMAKE_COMMAND} -DPAGE=${desktop_out}/marrowfen.6 -DLOCALE_DIR=${MARROWFEN_LOCALE_DIR} -DCODE=${code}
            -DOUT=${manual} -P ${PROJECT_SOURCE_DIR}/cmake/translate_manual.cmake
    DEPENDS ${desktop_out}/marrowfen.6 marrowfen_catalogues ${po} ${PROJECT_SOURCE_DIR}/cmake/translate_manual.cmake
    VERBATIM)
  list(APPEND translated_manuals ${manual})
  install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/${code}/man6)
endforeach()
add_custom_target(marrowfen_docs ALL DEPENDS ${desktop_out}/marrowfen.6.gz ${desktop_out}/changelog.gz
  ${desktop_out}/${MARROWFEN_APP_ID}.desktop ${desktop_out}/${MARROWFEN_APP_ID}.metainfo.xml ${translated_manuals})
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
install(FILES ${desktop_out}/copyright ${desktop_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/marrowfen-data COMPONENT data)

# The changelog's newest entry must be this version, or the package and its
# changelog disagree.
file(STRINGS ${desktop_src}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^marrowfen \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "desktop/changelog starts with '${changelog_head}', not version ${PROJECT_VERSION}")
endif()

# The Debian packages. The program's library dependencies come from
# dpkg-shlibdeps; the font packages it opens at run time (engine/ui/font.h)
# and its content, of the same version, are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marrowfen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Marrowfen team <team@marrowfen.org>")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program data)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME marrowfen)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME marrowfen-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
# The long descriptions; CPack puts the summary above each and indents it.
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "painting game for young children
Seven friends on the city map need rescuing. Children tap an alert and
colour the friend in with textured brushes and a paint bucket; a finished
picture brings the friend home and is saved in the pictures folder.
.
Big buttons, spoken help and no reading needed; the grown-ups area sits
behind a parent gate.")
set(CPACK_COMPONENT_DATA_DESCRIPTION "painting game for young children - content
The pictures, pages, brushes, sounds, voice lines, music and videos of
Marrowfen, a painting game for young children.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MARROWFEN_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "fonts-sil-andika, marrowfen-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# A parent's edits of /etc/marrowfen.conf survive upgrades.
file(WRITE ${PROJECT_BINARY_DIR}/debian/conffiles "/etc/marrowfen.conf\n")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/conffiles)
if(CMAKE_INSTALL_BINDIR STREQUAL "bin")
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_games_layout.cmake)
endif()
include(CPack)
