# `cpack -G DEB` in the build folder makes cadrelle-transport_<version>_amd64.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cadrelle-transport)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Cadrelle")
set(CPACK_PACKAGE_CONTACT "Équipe Cadrelle Transport <equipe@cadrelle-transport.fr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "road-freight business management, in French")
set(CPACK_PACKAGE_DESCRIPTION
    "Cadrelle Transport is the workstation program of a road-freight business:\n"
    "companies and their addresses, carriers with their tariff models and\n"
    "grids, transport orders and their printed documents, transmission of\n"
    "orders to a partner's order server, statistics. Its windows, documents\n"
    "and messages are in French. The database is a Firebird 3 file opened by\n"
    "the embedded engine, or a Firebird server shared by a depot's workstations.\n"
    "\n"
    "The package holds the program, its menu entry, the command-line tool\n"
    "cadrelle-cli and the partner order server used for demonstrations.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://cadrelle-transport.fr/")
# The libraries the programs link are found by dpkg-shlibdeps. The Firebird client library and the embedded
# engine are loaded while running (platform/fb), and so is libxlsxwriter (platform/office), so no link names them:
# they are stated here. A Firebird server is
# needed only when a depot's workstations share one database.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, firebird3.0-server-core, libxlsxwriter4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-server, fonts-dejavu-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
