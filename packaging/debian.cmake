# Installation: the programs, the manual pages, the sample station, and the
# host's service with its scripts, settings and log rotation. The tools a
# sysop runs as root go to sbin, with holva itself, which the host runs.
# The Debian package (debian/, built by tools/package) installs exactly this.
include(GNUInstallDirs)
install(TARGETS holva holva-check holva-keygen holva-setup RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})
install(TARGETS holva-drill holva-log RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# holva-sim is a helper of the drill and the tests, no program of the
# sysop's: holva-drill finds it in libexec/holva beside its own bin.
install(TARGETS holva-sim RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/holva)
install(FILES man/holva-drill.1 man/holva-log.1 man/holva-sim.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES man/holva.sys.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES man/holva.8 man/holva-check.8 man/holva-keygen.8 man/holva-setup.8
              man/fbb-holva-host.8
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
install(DIRECTORY samples/station/ DESTINATION ${CMAKE_INSTALL_DATADIR}/holva/sample-station
        USE_SOURCE_PERMISSIONS)
install(PROGRAMS packaging/fbb-holva-host packaging/fbb-holva-restart
        DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/holva)
# Debian 12's systemd and debhelper take the units of /usr's packages from
# /lib/systemd/system.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(HOLVA_UNIT_DIR /lib/systemd/system)
else()
  set(HOLVA_UNIT_DIR lib/systemd/system)
endif()
install(FILES packaging/fbb-holva.service DESTINATION ${HOLVA_UNIT_DIR})
install(FILES packaging/fbb-holva.default DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/default
        RENAME fbb-holva)
install(FILES packaging/holva.logrotate DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/logrotate.d
        RENAME holva)
install(FILES README.md ARCHITECTURE.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README links the sysop's and the developers' texts under docs/.
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES drill/report/report.schema.json DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME drill-report.schema.json)
