# The Windows console program, cross-compiled with mingw-w64 and run under
# wine: every protocol transcript must give the same output as on Linux
# (line ends normalised by the runner), and a UCI game through polyglot.
# Skipped, and reported as skipped,
# where wine, the cross compiler or python3 is missing.
find_program(WINE_PROGRAM NAMES wine)
find_program(MINGW_CXX_PROGRAM NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
find_package(Python3 COMPONENTS Interpreter)
file(GLOB WINDOWS_TRANSCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/transcripts/*.txt)

if(WINE_PROGRAM AND MINGW_CXX_PROGRAM AND Python3_Interpreter_FOUND)
  set(WINDOWS_BUILD_DIR ${CMAKE_BINARY_DIR}/windows)
  set(WINDOWS_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(WINDOWS_ENVIRONMENT "WINEPREFIX=${WINDOWS_PREFIX};WINEDEBUG=-all")
  add_test(NAME windows_build
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/integration/windows_setup.sh
                   ${CMAKE_SOURCE_DIR} ${WINDOWS_BUILD_DIR} ${WINDOWS_PREFIX})
  set_tests_properties(windows_build PROPERTIES FIXTURES_SETUP windows_exe LABELS "windows;slow"
                       ENVIRONMENT "${WINDOWS_ENVIRONMENT}" TIMEOUT 900)
  foreach(transcript ${WINDOWS_TRANSCRIPTS})
    get_filename_component(name ${transcript} NAME_WE)
    # Transcripts that signal the engine assume a native start-up time;
    # the interrupt has its own test below.
    file(STRINGS ${transcript} signalSteps REGEX "^signal:")
    if(signalSteps)
      continue()
    endif()
    # So do transcripts marked as native only.
    file(STRINGS ${transcript} nativeMark REGEX "^label: native$")
    if(nativeMark)
      continue()
    endif()
    # Wine starts the program and sets up its memory slowly on a busy
    # machine: a move may take four times as long as on Linux.
    add_test(NAME windows_${name}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/run_transcripts.py
                     --wrapper ${WINE_PROGRAM} --time-scale 4 ${WINDOWS_BUILD_DIR}/tarquen.exe ${transcript})
    set_tests_properties(windows_${name} PROPERTIES FIXTURES_REQUIRED windows_exe LABELS "windows;slow"
                         ENVIRONMENT "${WINDOWS_ENVIRONMENT}" TIMEOUT 300)
    file(STRINGS ${transcript} serialMark REGEX "^label: serial$")
    if(serialMark)
      set_tests_properties(windows_${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
  add_test(NAME windows_last_line
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/integration/last_line.py
                   ${WINDOWS_BUILD_DIR}/tarquen.exe ${WINE_PROGRAM})
  set_tests_properties(windows_last_line PROPERTIES FIXTURES_REQUIRED windows_exe LABELS "windows;slow"
                       ENVIRONMENT "${WINDOWS_ENVIRONMENT}" TIMEOUT 300)
  # A UCI game through polyglot under xboard, the engine under wine.
  find_program(WINDOWS_XBOARD_PROGRAM NAMES xboard PATHS /usr/games)
  find_program(WINDOWS_XVFB_RUN_PROGRAM NAMES xvfb-run)
  find_program(WINDOWS_FAIRYMAX_PROGRAM NAMES fairymax PATHS /usr/games)
  find_program(WINDOWS_POLYGLOT_PROGRAM NAMES polyglot PATHS /usr/games)
  if(WINDOWS_XBOARD_PROGRAM AND WINDOWS_XVFB_RUN_PROGRAM AND WINDOWS_FAIRYMAX_PROGRAM AND WINDOWS_POLYGLOT_PROGRAM)
    add_test(NAME windows_uci_polyglot_match
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/integration/uci_match.sh ${WINDOWS_BUILD_DIR}/tarquen.exe
                     ${CMAKE_BINARY_DIR}/uci-match-windows uci_wine)
    set_tests_properties(windows_uci_polyglot_match PROPERTIES FIXTURES_REQUIRED windows_exe
                         LABELS "windows;xboard;slow" TIMEOUT 900 SKIP_RETURN_CODE 77
                         ENVIRONMENT "${WINDOWS_ENVIRONMENT};ENGINE_RUNNER=${WINE_PROGRAM}")
  else()
    message(STATUS "Windows UCI match skipped: xboard, xvfb-run, fairymax or polyglot not found")
    add_test(NAME windows_uci_polyglot_match_skipped
             COMMAND bash -c "echo 'SKIPPED: xboard, xvfb-run, fairymax or polyglot not installed; no UCI game under wine'; exit 77")
    set_tests_properties(windows_uci_polyglot_match_skipped PROPERTIES LABELS "windows;slow" SKIP_RETURN_CODE 77)
  endif()
  add_test(NAME windows_interrupt
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/integration/wine_interrupt.py
                   ${WINE_PROGRAM} ${WINDOWS_BUILD_DIR}/tarquen.exe)
  set_tests_properties(windows_interrupt PROPERTIES FIXTURES_REQUIRED windows_exe LABELS "windows;slow"
                       ENVIRONMENT "${WINDOWS_ENVIRONMENT}" TIMEOUT 300)
else()
  message(STATUS "Windows tests skipped: wine, x86_64-w64-mingw32-g++ or python3 not found")
  add_test(NAME windows_skipped
           COMMAND bash -c "echo 'SKIPPED: wine, mingw-w64 or python3 not installed; Windows build not tested'; exit 77")
  set_tests_properties(windows_skipped PROPERTIES LABELS "windows;slow" SKIP_RETURN_CODE 77)
endif()
