# The test driver through the real driver managers: isql and iusql (unixODBC), pyodbc under
# /usr/bin/python3, iodbctest (iODBC). Each run writes its own odbcinst.ini and odbc.ini; a missing
# library or client fails.
set(ORVEX_DM_TEST ${CMAKE_CURRENT_LIST_DIR}/dm/dm_test.py)
foreach(client isql iusql pyodbc pyodbc_cancel iodbctest)
  add_test(NAME DriverManager.${client}
    COMMAND /usr/bin/python3 ${ORVEX_DM_TEST} ${client} $<TARGET_FILE:orvextestdriver> ${ORVEX_MESSAGES_DIR}
            ${CMAKE_CURRENT_LIST_DIR}/fixture.txt)
  set_tests_properties(DriverManager.${client} PROPERTIES TIMEOUT 300)
endforeach()
# Secrets at LogLevel 6 and with the trace on: no log or trace file may hold one.
add_test(NAME DriverManager.secrets
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/dm/secrets_test.py $<TARGET_FILE:orvextestdriver>
          ${ORVEX_MESSAGES_DIR} ${CMAKE_CURRENT_LIST_DIR}/fixture.txt)
set_tests_properties(DriverManager.secrets PROPERTIES TIMEOUT 300)
# Results that offer bulk fetch, through unixODBC and iODBC: row arrays of 1000 through the
# column-at-a-time converters against one row at a time, and the refusal of custom segments.
foreach(manager unixodbc iodbc)
  add_test(NAME DriverManager.bulk_${manager}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/../output/dm_bulk_fetch.py ${manager}
            $<TARGET_FILE:orvextestdriver> ${ORVEX_MESSAGES_DIR} ${CMAKE_CURRENT_LIST_DIR}/../output/bulk_fixture.txt)
  set_tests_properties(DriverManager.bulk_${manager} PROPERTIES TIMEOUT 300)
  # Edge values in row arrays of odd sizes, column- and row-wise, against SQLGetData cell by cell.
  add_test(NAME DriverManager.bulk_binding_${manager}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/../output/dm_bulk_binding.py ${manager}
            $<TARGET_FILE:orvextestdriver> ${ORVEX_MESSAGES_DIR} ${CMAKE_CURRENT_LIST_DIR}/../output/bulk_fixture.txt)
  set_tests_properties(DriverManager.bulk_binding_${manager} PROPERTIES TIMEOUT 600)
endforeach()
# Every catalog function through unixODBC: the result columns under ODBC 3 and ODBC 2, the rows the
# arguments select from the fixture's catalog, and the refused arguments.
add_test(NAME DriverManager.catalog
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/dm/catalog_test.py $<TARGET_FILE:orvextestdriver> ${ORVEX_MESSAGES_DIR}
          ${CMAKE_CURRENT_LIST_DIR}/catalog_fixture.txt)
set_tests_properties(DriverManager.catalog PROPERTIES TIMEOUT 300)
# In the sanitizer variants the clients are ordinary programs: the sanitizer runtime is loaded
# before them, and their own leaks are not the driver's.
if(ORVEX_SANITIZE OR ORVEX_TSAN)
  if(ORVEX_SANITIZE)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      set(runtime libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so)
    else()
      set(runtime libasan.so)
    endif()
    # replace_str=0: iusql itself copies overlapping strings.
    set(options "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0:replace_str=0")
  else()
    set(runtime libtsan.so)
    set(options "TSAN_OPTIONS=report_bugs=1")
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE preload OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${preload}" OR NOT EXISTS "${preload}")
    message(FATAL_ERROR "the sanitizer runtime ${runtime} was not found")
  endif()
  # The C++ run time too, so that the runtime finds the functions it intercepts (exceptions).
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so OUTPUT_VARIABLE cxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(preload "${preload}:${cxx}")
  foreach(client isql iusql pyodbc pyodbc_cancel iodbctest secrets bulk_unixodbc bulk_iodbc bulk_binding_unixodbc bulk_binding_iodbc catalog)
    set_property(TEST DriverManager.${client} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
  endforeach()
endif()
