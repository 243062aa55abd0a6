# Fuzz targets, built with clang's libFuzzer together with AddressSanitizer
# and UndefinedBehaviorSanitizer in a build of their own:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DHOLVA_FUZZ=ON -DHOLVA_TESTS=OFF
# Each target runs on its seed corpus in tests/fuzz_corpus/<target>.
add_library(holva_fuzz_station STATIC
  ${PROJECT_SOURCE_DIR}/tests/fuzz_station.cpp
  ${PROJECT_SOURCE_DIR}/tests/sample_files.cpp)
target_include_directories(holva_fuzz_station PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
target_link_libraries(holva_fuzz_station PUBLIC holva_program)
# The station the targets set up and the simulated platform under it are not
# what is fuzzed: their branches would only steer the fuzzer, and checking
# their own accesses costs every input. Their own tests hold them to the
# sanitizers; here the program's code is checked, and every allocation and
# copy still goes through AddressSanitizer's allocator and interceptors.
foreach(harness holva_fuzz_station holva_platform_sim)
  # (Without coverage, the coverage's ignore list goes unused.)
  target_compile_options(${harness} PRIVATE -fno-sanitize=fuzzer-no-link,address,undefined
                                            -Wno-unused-command-line-argument)
endforeach()

# Every DIR/NAME_fuzz.cpp of a layer, and drill/PART/NAME_fuzz.cpp of a part
# of the drill (never a copy of the tree in a build folder), is the target
# fuzz_NAME. A target of the drill's (what it reads of the mail that comes
# from outside) links the drill as holva-drill does; the others run the
# program on the targets' station in the simulated platform.
file(GLOB fuzz_sources ${PROJECT_SOURCE_DIR}/*/*_fuzz.cpp ${PROJECT_SOURCE_DIR}/drill/*/*_fuzz.cpp)
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" target ${name})
  # The same function run over and over on one input without libFuzzer's
  # own work, for tools/fuzz --cost.
  add_executable(fuzz_${target} ${source})
  add_executable(fuzz_cost_${target} ${source} ${PROJECT_SOURCE_DIR}/tests/fuzz_cost_main.cpp)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  foreach(built fuzz_${target} fuzz_cost_${target})
    if(source MATCHES "/drill/[^/]*/[^/]*$")
      target_link_libraries(${built} PRIVATE holva_drill_lib)
    else()
      target_link_libraries(${built} PRIVATE holva_fuzz_station)
      set_target_properties(${built} PROPERTIES HOLVA_PLATFORM holva_platform_sim)
    endif()
  endforeach()
endforeach()
