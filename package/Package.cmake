# `cpack -G DEB` in the build folder: one Debian package of everything
# `cmake --install` puts in place, under /usr. Its dependencies are what the
# programs link (dpkg-shlibdeps), plus what they load at run time without
# linking it: Qt's platform plugins to open windows, and xdg-utils to open the
# documents, which need a PDF viewer (Debian's virtual package pdf-viewer).
# scripts/build-package.sh builds it with Debian's hardening flags.
include(${CMAKE_CURRENT_LIST_DIR}/Compressed.cmake)

set(QMX_PACKAGE_NAME qmx4600-tool)
set(QMX_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${QMX_PACKAGE_NAME})

# The package's papers: the machine-readable copyright (GPL-3.0-or-later,
# the licence text being Debian's own common-licenses/GPL-3), and the
# changelog, whose newest entry must name the version being built.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog QMX_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT QMX_CHANGELOG_HEAD MATCHES "^${QMX_PACKAGE_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "package/changelog: the newest entry is not version ${PROJECT_VERSION}: ${QMX_CHANGELOG_HEAD}")
endif()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${QMX_PACKAGE_DOC_DIR})
qmx_install_compressed(TARGET package-changelog DESTINATION ${QMX_PACKAGE_DOC_DIR}
  FILES ${CMAKE_CURRENT_LIST_DIR}/changelog)
# i2c-dev loaded at every boot, so a bridge gets its /dev/i2c-N node.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qmx4600-tool.conf DESTINATION lib/modules-load.d)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QMX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for the QMX4600 audio processor")
# One paragraph, lines of at most 79 columns: CPack puts the blank in front.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "The DAP and PWM Configuration Tool sets the processing of the QMX4600 (four"
  "DAP channels, four PWM outputs) over I2C through a USB-to-I2C bridge"
  "(CP2112, FT260, MCP2221 or CH341): volumes, tone, equaliser, loudness,"
  "compressors, mixers, bass management and the serial format. Every change is"
  "written to the device at once, and the whole register image is saved to and"
  "loaded from configuration files."
  ""
  "The package also holds a simulated device (qmx4600-sim) to try the tool"
  "without hardware, and a command-line companion for scripts and production"
  "lines (qmx4600-cli) that loads, saves, dumps and verifies boards.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "QMX4600 tool developers <qmx4600-tool@qmx4600.io>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pdf-viewer")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
