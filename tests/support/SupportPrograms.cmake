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
# Cryptography libraries of other versions: name, version, then the features of fakecrypto.c.
function(orvex_fake_crypto name version)
  orvex_support_test_library(${name} fakecrypto.c)
  target_compile_definitions(${name} PRIVATE FAKE_VERSION=${version} ${ARGN})
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
endfunction()
orvex_fake_crypto(fakecrypto35 0x30500090ul FAKE_V3)
orvex_fake_crypto(fakecrypto35bare 0x30500090ul)
orvex_fake_crypto(fakecrypto36 0x30600000ul FAKE_V3)
orvex_fake_crypto(fakecrypto111 0x1010107Ful)
orvex_fake_crypto(fakecrypto102 0x100020BFul FAKE_OLD_INIT FAKE_LOCKS)
orvex_fake_crypto(fakecrypto102nolocks 0x100020BFul FAKE_OLD_INIT)
orvex_fake_crypto(fakecrypto098 0x0090802Ful FAKE_SSLEAY)
orvex_fake_crypto(fakecrypto097 0x0090700Ful FAKE_SSLEAY FAKE_OLD_INIT)
orvex_fake_crypto(fakecryptonone 0 FAKE_NO_VERSION)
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
