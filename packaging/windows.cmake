# The Windows programs in one zip (cpack in the MinGW build, made by
# tools/windows): the programs at its top, beside the sample station and the
# README and docs/, whose windows.md sets a station up on the host's
# Windows edition. holva-setup and holva-drill are Linux programs.
install(TARGETS holva holva-sim holva-check holva-keygen holva-log RUNTIME DESTINATION .)
# Windows has no symbolic link that a plain user may make: the sample's
# rescue mode gets copies of the normal user and BID databases, which the
# docs/windows.md has the sysop replace with hard links (mklink /H).
install(DIRECTORY samples/station/ DESTINATION sample-station
        PATTERN data/rescue/inf.sys EXCLUDE PATTERN data/rescue/wfbid.sys EXCLUDE)
foreach(shared inf.sys wfbid.sys)
  configure_file(samples/station/data/normal/${shared}
                 ${PROJECT_BINARY_DIR}/sample-rescue-${shared} COPYONLY)
  install(FILES ${PROJECT_BINARY_DIR}/sample-rescue-${shared}
          DESTINATION sample-station/data/rescue RENAME ${shared})
endforeach()
install(FILES README.md ARCHITECTURE.md COPYING DESTINATION .)
install(DIRECTORY docs/ DESTINATION docs)

set(CPACK_PACKAGE_NAME holva)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
