# "make install" into a scratch root and the Debian package of "make package".
add_test(NAME install_and_package
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/integration/check_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(install_and_package PROPERTIES LABELS install)
