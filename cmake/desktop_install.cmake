# desktop_install.cmake -- `cmake --install` to the desktop's places and the
# Debian package (`cpack -G DEB`, see `./dev package`).
#
# Everything is relative to the prefix: the executable in games/, the assets in
# share/wobblix/ (found from the executable's own folder), the launcher, the
# icons, the AppStream metainfo, the man page and the shell completions where
# a Linux desktop and shell look for them.

set(WOBBLIX_APP_ID com.quorvane.Wobblix)
set(WOBBLIX_DIST ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS wobblix RUNTIME DESTINATION ${WOBBLIX_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${WOBBLIX_INSTALL_ASSETS})
install(FILES ${WOBBLIX_DIST}/${WOBBLIX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${WOBBLIX_DIST}/${WOBBLIX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: the scalable one as drawn, and the fixed sizes rendered from it at
# build time, so every size is drawn crisp rather than scaled by the desktop.
set(WOBBLIX_ICON_SVG ${WOBBLIX_DIST}/${WOBBLIX_APP_ID}.svg)
set(WOBBLIX_ICON_SIZES 48 64 128 256 512)
install(FILES ${WOBBLIX_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(WOBBLIX_RSVG_CONVERT rsvg-convert)
if(WOBBLIX_RSVG_CONVERT)
  set(icon_pngs)
  foreach(size ${WOBBLIX_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/${WOBBLIX_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
                       COMMAND ${WOBBLIX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${WOBBLIX_ICON_SVG}
                       DEPENDS ${WOBBLIX_ICON_SVG} VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(wobblix_icons ALL DEPENDS ${icon_pngs})
else()
  message(WARNING "rsvg-convert (Debian's librsvg2-bin) not found: only the scalable icon is installed")
endif()

# The man page, compressed as Debian keeps them (gzip -n: no time stamp, so
# two builds give the same file).
set(WOBBLIX_MAN ${CMAKE_BINARY_DIR}/man/wobblix.6.gz)
add_custom_command(OUTPUT ${WOBBLIX_MAN}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                   COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${WOBBLIX_DIST}/wobblix.6 ${WOBBLIX_MAN}
                   DEPENDS ${WOBBLIX_DIST}/wobblix.6 VERBATIM)
add_custom_target(wobblix_man ALL DEPENDS ${WOBBLIX_MAN})
install(FILES ${WOBBLIX_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The package's copyright (every library and font it links or depends on,
# with its licence) and its changelog, where Debian keeps them.
set(WOBBLIX_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${WOBBLIX_CHANGELOG}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
                   COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${WOBBLIX_DIST}/debian/changelog ${WOBBLIX_CHANGELOG}
                   DEPENDS ${WOBBLIX_DIST}/debian/changelog VERBATIM)
add_custom_target(wobblix_changelog ALL DEPENDS ${WOBBLIX_CHANGELOG})
install(FILES ${WOBBLIX_CHANGELOG} ${WOBBLIX_DIST}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wobblix)

# Shell completions. zsh on Debian reads packaged functions from
# vendor-completions and a local install's from site-functions.
install(FILES ${WOBBLIX_DIST}/completions/wobblix.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME wobblix)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(WOBBLIX_ZSH_DIR ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
else()
  set(WOBBLIX_ZSH_DIR ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
endif()
install(FILES ${WOBBLIX_DIST}/completions/_wobblix DESTINATION ${WOBBLIX_ZSH_DIR})

# The Debian package. Shared-library dependencies (SDL2 and its image, mixer
# and ttf parts, libpng) come from dpkg-shlibdeps reading the executable; the
# fonts are opened by path at run time, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wobblix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quorvane)
set(CPACK_PACKAGE_CONTACT "The Wobblix team <team@wobblix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-driven point-and-click escape game")
set(CPACK_PACKAGE_DESCRIPTION
    "Guide a boy through four levels of hand-drawn scenes: tap the arrows to move,
tap things to pick them up and use the items you carry. A hint system points at
the next thing to tap when you are stuck, and level 3 has a nine-floor lift and
a bomb countdown.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://wobblix.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font packages come from the one list of fonts the game draws with.
file(READ ${CMAKE_SOURCE_DIR}/assets/fonts.json WOBBLIX_FONTS_JSON)
# A changed list reconfigures, so the package never names the old fonts.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/fonts.json)
string(JSON WOBBLIX_FONT_FACES LENGTH "${WOBBLIX_FONTS_JSON}" text)
set(WOBBLIX_FONT_PACKAGES "")
math(EXPR WOBBLIX_LAST_FACE "${WOBBLIX_FONT_FACES} - 1")
foreach(i RANGE ${WOBBLIX_LAST_FACE})
  string(JSON package GET "${WOBBLIX_FONTS_JSON}" text ${i} package)
  list(APPEND WOBBLIX_FONT_PACKAGES ${package})
endforeach()
string(JSON package GET "${WOBBLIX_FONTS_JSON}" emoji package)
list(APPEND WOBBLIX_FONT_PACKAGES ${package})
list(REMOVE_DUPLICATES WOBBLIX_FONT_PACKAGES)
list(JOIN WOBBLIX_FONT_PACKAGES ", " WOBBLIX_FONT_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${WOBBLIX_FONT_DEPENDS}")
include(CPack)

if(WOBBLIX_TESTS)
  add_test(NAME install.cli_docs
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_cli_docs.sh $<TARGET_FILE:wobblix> ${CMAKE_SOURCE_DIR})
endif()

# The package as a player's machine gets it; the sanitizers' builds would
# only make it slower and pull in their runtime.
if(WOBBLIX_TESTS AND NOT WOBBLIX_SANITIZE)
  add_test(NAME install.package
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_package.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(install.package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
