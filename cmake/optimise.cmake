# Release optimisation: link-time optimisation, and profile-guided
# optimisation trained on the bench tool inside the normal build.
#
# Profile-guided build (GCC, release, not cross-compiled unless an emulator
# runs the training program): a nested build in pgo-train/ compiles the core
# and the bench tool with instrumentation; its tarquen-bench searches and
# counts a few positions, and the profiles are copied beside the objects of
# tarquen_core and tarquen-bench, which are compiled with them.  A change of
# a source retrains before its object is compiled again; objects that did not
# change keep the profile they were built with.  Compilers without these
# features get the plain release build.
option(TARQUEN_LTO "Link-time optimisation of the release build" ON)
option(TARQUEN_PGO "Profile-guided optimisation of the release build (GCC)" ON)
option(TARQUEN_TRAINING "Instrumented build that records the profiles (used by the build itself)" OFF)

set(releaseBuild FALSE)
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT TARQUEN_SANITIZE AND NOT TARQUEN_TSAN AND NOT TARQUEN_FUZZ)
  set(releaseBuild TRUE)
endif()

# Only with GCC: its objects can carry ordinary code beside the intermediate
# one, which the tests link without link-time optimisation.
if(releaseBuild AND TARQUEN_LTO AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(STATUS "Link-time optimisation: off (${CMAKE_CXX_COMPILER_ID} compiler)")
elseif(releaseBuild AND TARQUEN_LTO)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT ltoSupported OUTPUT ltoMessage LANGUAGES CXX)
  if(ltoSupported)
    set_property(TARGET tarquen_core tarquen PROPERTY INTERPROCEDURAL_OPTIMIZATION TRUE)
    if(TARGET tarquen-bench)
      set_property(TARGET tarquen-bench PROPERTY INTERPROCEDURAL_OPTIMIZATION TRUE)
    endif()
    target_compile_options(tarquen_core PRIVATE -ffat-lto-objects)
    message(STATUS "Link-time optimisation: on")
  else()
    message(STATUS "Link-time optimisation: not supported (${ltoMessage})")
  endif()
endif()

set(pgoRunner "")
set(pgoPossible FALSE)
if(releaseBuild AND TARQUEN_PGO AND NOT TARQUEN_TRAINING AND TARGET tarquen-bench AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  if(NOT CMAKE_CROSSCOMPILING)
    set(pgoPossible TRUE)
  elseif(CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(pgoEmulator NAMES ${CMAKE_CROSSCOMPILING_EMULATOR})
    if(pgoEmulator)
      set(pgoRunner ${pgoEmulator})
      set(pgoPossible TRUE)
    endif()
  endif()
endif()

if(TARQUEN_TRAINING)
  # The instrumented build of the training run itself.
  foreach(target tarquen_core tarquen tarquen-bench)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE -fprofile-generate -fprofile-update=single)
      target_link_options(${target} PRIVATE -fprofile-generate)
    endif()
  endforeach()
  message(STATUS "Profile-guided optimisation: instrumented training build")
elseif(pgoPossible)
  # The training build compiles in a folder of its own with the same target
  # names, so that each object has the same relative path in both builds:
  # the compiler identifies the functions of a profile by that path.
  set(trainDir ${CMAKE_BINARY_DIR}/pgo-train)
  set(profileStamp ${CMAKE_BINARY_DIR}/pgo-trained.stamp)
  set(trainConfigure -S ${CMAKE_SOURCE_DIR} -B ${trainDir} -DCMAKE_BUILD_TYPE=Release -DTARQUEN_TRAINING=ON
      -DTARQUEN_TESTS=OFF -DTARQUEN_LTO=${TARQUEN_LTO} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
      "-DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}" "-DCMAKE_CXX_FLAGS_RELEASE=${CMAKE_CXX_FLAGS_RELEASE}")
  if(CMAKE_TOOLCHAIN_FILE)
    list(APPEND trainConfigure -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
  endif()
  # Training again after a change of any source or header in the folders of
  # the core and the tools, or of the build files.
  set(trainPatterns ${CMAKE_SOURCE_DIR}/cmake/*)
  foreach(source ${CORE_SOURCES} ${TOOL_SOURCES})
    get_filename_component(folder ${source} DIRECTORY)
    list(APPEND trainPatterns ${folder}/*.cpp ${folder}/*.h)
  endforeach()
  list(REMOVE_DUPLICATES trainPatterns)
  file(GLOB trainInputs CONFIGURE_DEPENDS ${trainPatterns})
  # The outer make's job server does not reach the nested build.
  cmake_host_system_information(RESULT trainJobs QUERY NUMBER_OF_LOGICAL_CORES)
  set(trainBench ${trainDir}/tarquen-bench${CMAKE_EXECUTABLE_SUFFIX})
  set(kiwipete "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1")
  set(profiles -DFROM=${trainDir}/CMakeFiles -DTO=${CMAKE_BINARY_DIR}/CMakeFiles
      -DTARGETS=tarquen_core.dir$<SEMICOLON>tarquen-bench.dir -P ${CMAKE_SOURCE_DIR}/cmake/profiles.cmake)
  add_custom_command(
    OUTPUT ${profileStamp}
    COMMAND ${CMAKE_COMMAND} ${trainConfigure} > pgo-train.log
    COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS
            ${CMAKE_COMMAND} --build ${trainDir} --target tarquen-bench -j ${trainJobs} >> pgo-train.log
    COMMAND ${CMAKE_COMMAND} -DACTION=clear ${profiles}
    COMMAND ${pgoRunner} ${trainBench} search 5 >> pgo-train.log
    COMMAND ${pgoRunner} ${trainBench} perft 5 >> pgo-train.log
    COMMAND ${pgoRunner} ${trainBench} perft 4 ${kiwipete} >> pgo-train.log
    COMMAND ${CMAKE_COMMAND} -DACTION=copy ${profiles}
    COMMAND ${CMAKE_COMMAND} -E touch ${profileStamp}
    DEPENDS ${trainInputs} ${CMAKE_SOURCE_DIR}/CMakeLists.txt
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Training the profile-guided build on the bench (log in pgo-train.log)"
    VERBATIM)
  add_custom_target(tarquen-pgo-train DEPENDS ${profileStamp})

  # Objects without counts are optimised as usual; counts that no longer fit
  # a function (which the training before each compile should rule out) are
  # dropped with a warning instead of failing the build.
  set(useFlags -fprofile-use -fprofile-partial-training -Wno-missing-profile -Wno-error=coverage-mismatch)
  foreach(target tarquen_core tarquen-bench)
    add_dependencies(${target} tarquen-pgo-train)
    target_compile_options(${target} PRIVATE ${useFlags})
  endforeach()
  # The link-time step reads the profiles again.
  foreach(target tarquen tarquen-bench)
    target_link_options(${target} PRIVATE -Wno-missing-profile)
  endforeach()
  message(STATUS "Profile-guided optimisation: on")
else()
  message(STATUS "Profile-guided optimisation: off")
endif()
