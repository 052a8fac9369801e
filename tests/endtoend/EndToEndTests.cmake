# The warehouse driver end to end through unixODBC against the local stand-in: the README's main
# job (scripts/run.sh after the build) and the checksum of a 1M-row result.
find_package(ZLIB REQUIRED)
add_executable(vantu_checksum ${CMAKE_CURRENT_LIST_DIR}/vantu_checksum.cpp)
target_compile_options(vantu_checksum PRIVATE ${ORVEX_WARNINGS})
# The system unixODBC library, not the ODBC layer target of the same name.
find_library(ORVEX_UNIXODBC_LIBRARY NAMES odbc REQUIRED)
target_link_libraries(vantu_checksum PRIVATE ${ORVEX_UNIXODBC_LIBRARY} ZLIB::ZLIB)
add_dependencies(vantu_checksum yondarcorvantaodbc)

add_test(NAME EndToEnd.run
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/run_test.py $<TARGET_FILE:yondarcorvantaodbc>
          ${PROJECT_SOURCE_DIR}/scripts/run.sh)
set_tests_properties(EndToEnd.run PROPERTIES TIMEOUT 300)
# isql is an ordinary program: the sanitizer runtime is loaded before it (DriverManagerTests.cmake).
if(ORVEX_SANITIZE OR ORVEX_TSAN)
  set_property(TEST EndToEnd.run APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
endif()
