# Stand-in libraries that the support tests load, and one driver-manager detection program per
# real driver manager. Included from tests/CMakeLists.txt after the test_support target.
set(ORVEX_SUPPORT_TEST_LIB_DIR ${CMAKE_CURRENT_BINARY_DIR}/support-libs)

function(orvex_support_test_library name source)
  add_library(${name} SHARED ${CMAKE_CURRENT_SOURCE_DIR}/support/libs/${source})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ORVEX_SUPPORT_TEST_LIB_DIR} ${ARGN})
  # The stack-walk tests unwind through these libraries.
  target_compile_options(${name} PRIVATE ${ORVEX_TEST_WARNINGS} -fasynchronous-unwind-tables)
  add_dependencies(test_support ${name})
endfunction()

orvex_support_test_library(fakeodbc fakeodbc.c SUFFIX ".so.1")
orvex_support_test_library(orvextranslate translation.c)
orvex_support_test_library(orvextranslatehalf translation.c)
target_compile_definitions(orvextranslatehalf PRIVATE FAKE_HALF_TRANSLATION)
orvex_support_test_library(fakeprobesboth fakeprobes.c)
target_compile_definitions(fakeprobesboth PRIVATE FAKE_BOTH_MANAGERS)
orvex_support_test_library(fakeprobesold fakeprobes.c)
orvex_support_test_library(orvexstephost stephost.c)
target_link_libraries(orvexstephost PRIVATE Threads::Threads)
target_compile_definitions(test_support PRIVATE ORVEX_SUPPORT_TEST_LIB_DIR="${ORVEX_SUPPORT_TEST_LIB_DIR}")

# Detection under the real managers: unixODBC linked by name, iODBC through its runtime library's
# full path (only the runtime is installed).
function(orvex_dm_detection_program name expect library)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/support/programs/DMDetect.cc)
  target_compile_options(${name} PRIVATE ${ORVEX_TEST_WARNINGS})
  target_compile_definitions(${name} PRIVATE ${expect})
  target_link_libraries(${name} PRIVATE support ${library} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ORVEX_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}/tmp")
endfunction()

find_library(ORVEX_UNIXODBC_LIBRARY odbc)
if(ORVEX_UNIXODBC_LIBRARY)
  orvex_dm_detection_program(test_dm_unixodbc ORVEX_EXPECT_UNIXODBC ${ORVEX_UNIXODBC_LIBRARY})
endif()
set(ORVEX_IODBC_RUNTIME /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libiodbc.so.2)
if(EXISTS ${ORVEX_IODBC_RUNTIME})
  orvex_dm_detection_program(test_dm_iodbc ORVEX_EXPECT_IODBC ${ORVEX_IODBC_RUNTIME})
endif()
