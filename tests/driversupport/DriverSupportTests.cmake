# The driver support as the warehouse driver uses it, through unixODBC: where the settings and the
# log files come from, the product-identity file beside the library, and the proxy sources on the
# wire. Included from tests/CMakeLists.txt after DriverManagerTests.cmake.
# The test-only writer of product-identity files, with the library's own cipher.
add_executable(ds_did_tool ${CMAKE_CURRENT_LIST_DIR}/programs/DidTool.cc)
target_compile_options(ds_did_tool PRIVATE ${ORVEX_TEST_WARNINGS})
target_link_libraries(ds_did_tool PRIVATE driversupport)

add_test(NAME DriverSupport.driver
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/dm/ds_driver_test.py $<TARGET_FILE:yondarcorvantaodbc>
          ${ORVEX_MESSAGES_DIR} $<TARGET_FILE:ds_did_tool>)
set_tests_properties(DriverSupport.driver PROPERTIES TIMEOUT 600)
if(ORVEX_SANITIZE OR ORVEX_TSAN)
  set_property(TEST DriverSupport.driver APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
endif()
