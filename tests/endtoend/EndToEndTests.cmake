# The warehouse driver end to end through unixODBC against the local stand-in: the README's main
# job (scripts/run.sh after the build) and the checksum of a 1M-row result.
find_package(ZLIB REQUIRED)
add_executable(vantu_checksum ${CMAKE_CURRENT_LIST_DIR}/vantu_checksum.cpp)
target_compile_options(vantu_checksum PRIVATE ${ORVEX_TEST_WARNINGS})
# The system unixODBC library, not the ODBC layer target of the same name.
find_library(ORVEX_UNIXODBC_LIBRARY NAMES odbc REQUIRED)
target_link_libraries(vantu_checksum PRIVATE ${ORVEX_UNIXODBC_LIBRARY} ZLIB::ZLIB)
add_dependencies(vantu_checksum yondarcorvantaodbc)

add_test(NAME EndToEnd.run
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/run_test.py $<TARGET_FILE:yondarcorvantaodbc>
          ${PROJECT_SOURCE_DIR}/scripts/run.sh)
add_test(NAME EndToEnd.checksum
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/checksum_test.py $<TARGET_FILE:yondarcorvantaodbc>
          ${ORVEX_MESSAGES_DIR} $<TARGET_FILE:vantu_checksum>)
# The same result over the storage read path, in the default universe of the stand-in's namespace.
add_test(NAME EndToEnd.checksum.storage
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/checksum_test.py $<TARGET_FILE:yondarcorvantaodbc>
          ${ORVEX_MESSAGES_DIR} $<TARGET_FILE:vantu_checksum> storage)
set_tests_properties(EndToEnd.run PROPERTIES TIMEOUT 300)
set_tests_properties(EndToEnd.checksum PROPERTIES TIMEOUT 900)
set_tests_properties(EndToEnd.checksum.storage PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
# isql is an ordinary program: the sanitizer runtime is loaded before it (DriverManagerTests.cmake).
# The checksum program is built instrumented and runs with the sanitizer's defaults, leaks included.
if(ORVEX_SANITIZE OR ORVEX_TSAN)
  set_property(TEST EndToEnd.run APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
endif()
