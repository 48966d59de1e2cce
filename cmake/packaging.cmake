# Debian packages made by CPack (scripts/package.sh): "tarvelo" for a station (the program, its
# private library, desktop entry, icons, AppStream metadata, manual page, copyright and changelog)
# and "tarvelo-outils" for development and trials (the development back-end and the scale
# simulator), never installed on a station by the first.
set(TARVELO_PACKAGING "${PROJECT_SOURCE_DIR}/packaging")
set(TARVELO_PACKAGE_BUILD "${PROJECT_BINARY_DIR}/packaging")
set(TARVELO_MAINTAINER "Tarvelo <technique@tarvelo.io>")

# Debian wants its changelogs and manual pages gzip -9 compressed, with no name nor time stamp
# inside.
function(tarvelo_gzip file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endfunction()

# One documentation folder per package: the copyright file and the changelog.
function(tarvelo_package_docs package component)
  set(TARVELO_PACKAGE_NAME ${package})
  set(folder "${TARVELO_PACKAGE_BUILD}/${package}")
  configure_file("${TARVELO_PACKAGING}/debian/changelog.in" "${folder}/changelog" @ONLY)
  tarvelo_gzip("${folder}/changelog")
  install(FILES "${TARVELO_PACKAGING}/debian/copyright" "${folder}/changelog.gz"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()

# Manual pages, with the version written in.
function(tarvelo_manual_page name component)
  set(TARVELO_VERSION ${PROJECT_VERSION})
  set(page "${TARVELO_PACKAGE_BUILD}/man/${name}.1")
  configure_file("${TARVELO_PACKAGING}/${name}.1" "${page}" @ONLY)
  tarvelo_gzip("${page}")
  install(FILES "${page}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()

install(FILES "${TARVELO_PACKAGING}/tarvelo.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT tarvelo)
install(FILES "${TARVELO_PACKAGING}/tarvelo.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT tarvelo)
install(FILES "${TARVELO_PACKAGING}/tarvelo.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        COMPONENT tarvelo)
configure_file("${TARVELO_PACKAGING}/tarvelo.metainfo.xml.in"
               "${TARVELO_PACKAGE_BUILD}/io.tarvelo.Tarvelo.metainfo.xml" @ONLY)
install(FILES "${TARVELO_PACKAGE_BUILD}/io.tarvelo.Tarvelo.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT tarvelo)
tarvelo_manual_page(tarvelo tarvelo)
tarvelo_manual_page(tarvelo-scale-sim outils)
tarvelo_manual_page(tarvelo-dev-backend outils)
tarvelo_package_docs(tarvelo tarvelo)
tarvelo_package_docs(tarvelo-outils outils)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvelo)
set(CPACK_PACKAGE_VENDOR Tarvelo)
set(CPACK_PACKAGE_CONTACT "${TARVELO_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tarvelo outils)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVELO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tarvelo.io")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The library is private (its own folder, found through the program's RUNPATH): no shlibs file.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_TARVELO_PACKAGE_NAME tarvelo)
set(CPACK_DEBIAN_TARVELO_FILE_NAME "tarvelo_${PROJECT_VERSION}_amd64.deb")
set(CPACK_DEBIAN_TARVELO_PACKAGE_SECTION misc)
# The icons are drawn from this font at run time; the ticket and exports use DejaVu.
set(CPACK_DEBIAN_TARVELO_PACKAGE_DEPENDS "fonts-material-design-icons-iconfont, fonts-dejavu-core, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_TARVELO_PACKAGE_RECOMMENDS "gnome-keyring")
set(CPACK_DEBIAN_TARVELO_DESCRIPTION "weighing station for buyers of farm produce
Tarvelo runs the weighing station of a buyer of farm produce: the producer,
product and container are picked, the first and second weights are read from
an industrial scale on a serial port or a network indicator, and the net
weight less the refraction is stored, with its ticket. A second window or a
repeater display shows the live weight to the producer. Statistics, exports
and a day's summary complete it. The interface is in French.")
set(CPACK_DEBIAN_OUTILS_PACKAGE_NAME tarvelo-outils)
set(CPACK_DEBIAN_OUTILS_FILE_NAME "tarvelo-outils_${PROJECT_VERSION}_amd64.deb")
set(CPACK_DEBIAN_OUTILS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_OUTILS_DESCRIPTION "development back-end and scale simulator for Tarvelo
Tools to try Tarvelo without a station: a development back-end that answers
its log-in and first-run set-up, and a simulator of a scale indicator that
sends weight frames over TCP or a serial port. Not for a weighing station.")
include(CPack)
