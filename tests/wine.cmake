# holva_e2e_wine_tests: the end-to-end tests with every HOLVA program they
# start replaced by a script that runs the Windows program under Wine.
# Linux-only tests skip themselves there (HOLVA_UNDER_WINE), each saying why.
find_program(HOLVA_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_program(HOLVA_WINESERVER wineserver REQUIRED)
set(HOLVA_WINE_PREFIX ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix)
set(HOLVA_WINE_PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/wine-programs)
foreach(program holva holva-sim holva-norestart holva-failingrestart holva-check holva-keygen
        holva-log)
  set(program_exe ${HOLVA_WINDOWS_BUILD}/${program}.exe)
  if(program MATCHES "restart$")
    set(program_exe ${HOLVA_WINDOWS_BUILD}/tests/${program}.exe)
  endif()
  configure_file(wine_program.sh.in ${HOLVA_WINE_PROGRAMS}/${program} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
configure_file(wine_server.sh.in ${HOLVA_WINE_PROGRAMS}/wine-server @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

add_executable(holva_e2e_wine_tests ${HOLVA_E2E_TESTS} sim_station.cpp sample_files.cpp)
target_link_libraries(holva_e2e_wine_tests PRIVATE holva_drill_lib GTest::gtest_main)
target_include_directories(holva_e2e_wine_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(holva_e2e_wine_tests PRIVATE HOLVA_UNDER_WINE=1
                           HOLVA_SIM_PATH="${HOLVA_WINE_PROGRAMS}/holva-sim"
                           HOLVA_NORESTART_PATH="${HOLVA_WINE_PROGRAMS}/holva-norestart"
                           HOLVA_FAILINGRESTART_PATH="${HOLVA_WINE_PROGRAMS}/holva-failingrestart"
                           HOLVA_TOOLS_DIR="${HOLVA_WINE_PROGRAMS}"
                           HOLVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                           HOLVA_CMAKE_COMMAND="${CMAKE_COMMAND}"
                           HOLVA_BINARY_DIR="${PROJECT_BINARY_DIR}"
                           HOLVA_INSTALL_PREFIX="${CMAKE_INSTALL_PREFIX}"
                           HOLVA_TEST_BROWSER=$<BOOL:${HOLVA_TEST_BROWSER}>)

# One Wine server for the whole run, started with no descriptor of a test:
# one that a run's wine started itself would hold that run's output pipe
# open for seconds after it ended.
add_test(NAME WineServer.Start COMMAND ${HOLVA_WINE_PROGRAMS}/wine-server start)
add_test(NAME WineServer.Stop COMMAND ${HOLVA_WINE_PROGRAMS}/wine-server stop)
set_tests_properties(WineServer.Start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(WineServer.Stop PROPERTIES FIXTURES_CLEANUP wine)
gtest_discover_tests(holva_e2e_wine_tests TEST_PREFIX "Wine." DISCOVERY_TIMEOUT 60
                     PROPERTIES FIXTURES_REQUIRED wine)
