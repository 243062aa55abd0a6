# Installation: the programs, the manual pages, the sample station and the
# host's service that HOLVA's restart command restarts. The tools a sysop
# runs as root go to sbin, with holva itself, which the host runs.
include(GNUInstallDirs)
install(TARGETS holva holva-check holva-keygen holva-setup RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})
# holva-drill finds holva-sim beside it.
install(TARGETS holva-drill holva-sim holva-log RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/holva-drill.1 man/holva-log.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES man/holva.sys.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES man/holva.8 man/holva-check.8 man/holva-keygen.8 man/holva-setup.8
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
install(DIRECTORY samples/station/ DESTINATION ${CMAKE_INSTALL_DATADIR}/holva/sample-station
        USE_SOURCE_PERMISSIONS)
install(FILES packaging/fbb-holva.default DESTINATION ${CMAKE_INSTALL_DATADIR}/holva)
install(FILES packaging/fbb-holva.service DESTINATION lib/systemd/system)
install(FILES README.md ARCHITECTURE.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A Debian package: cpack -G DEB in a build made by tools/package, whose
# holva restarts the fbb-holva service.
set(CPACK_PACKAGE_NAME holva)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "HOLVA maintainers <holva@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rescue-service alarm network for packet-radio BBS stations")
set(CPACK_PACKAGE_DESCRIPTION
    "HOLVA runs beside a station's BBS (fbb) as its PG program and server.\n"
    "It puts the BBS into its rescue configuration and back, raises and ends\n"
    "local, regional and country-wide alarms, and proves and passes the alarm\n"
    "messages between neighbour stations.\n"
    "\n"
    "holva-setup makes a station from the BBS's configuration, holva-check\n"
    "finds the traps in one, holva-keygen makes a network's password file\n"
    "and holva-drill rehearses a network or a real station on one machine.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fbb)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
