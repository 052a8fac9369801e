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
  foreach(client isql iusql pyodbc pyodbc_cancel iodbctest secrets bulk_unixodbc bulk_iodbc catalog)
    set_property(TEST DriverManager.${client} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
  endforeach()
endif()
# The warehouse driver through unixODBC against the stand-in: the connect road up to the
# authentication set-up (connect); pages, page failures and cell values (cells); row arrays against
# the same bindings fetched one row at a time (row_arrays); long text values read with SQLGetData in
# parts, narrow and wide (long_text); transfer limits and retries (limits); through iodbctest, from a
# connection string alone (iodbctest); trust files, the system's certificates, host names and proxy
# credentials (trust).
foreach(case connect cells row_arrays long_text limits iodbctest trust)
  add_test(NAME DriverManager.vantu_${case}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/dm/vantu_${case}_test.py $<TARGET_FILE:yondarcorvantaodbc>
            ${ORVEX_MESSAGES_DIR})
  set_tests_properties(DriverManager.vantu_${case} PROPERTIES TIMEOUT 300)
  if(ORVEX_SANITIZE OR ORVEX_TSAN)
    set_property(TEST DriverManager.vantu_${case} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
  endif()
endforeach()
# Results over the storage read path, against both roads' values, in the stand-in's default universe
# (its namespace); the large results are read by the end-to-end checksum program.
add_test(NAME DriverManager.vantu_storage
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/dm/vantu_storage_test.py $<TARGET_FILE:yondarcorvantaodbc>
          ${ORVEX_MESSAGES_DIR} $<TARGET_FILE:vantu_checksum>)
set_tests_properties(DriverManager.vantu_storage PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
if(ORVEX_SANITIZE OR ORVEX_TSAN)
  set_property(TEST DriverManager.vantu_storage APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
endif()
# The warehouse driver runs SQL through unixODBC against the stand-in of the service.
add_test(NAME DriverManager.vantu_query
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/dm/vantu_query_test.py $<TARGET_FILE:yondarcorvantaodbc>
          ${ORVEX_MESSAGES_DIR} --shuffle)
set_tests_properties(DriverManager.vantu_query PROPERTIES TIMEOUT 600)
if(ORVEX_SANITIZE OR ORVEX_TSAN)
  set_property(TEST DriverManager.vantu_query APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
endif()
# The warehouse driver's catalog functions through unixODBC against the stand-in's catalog: pyodbc,
# a C client of the ANSI entry points and Perl DBI.
find_library(ORVEX_UNIXODBC_LIBRARY NAMES odbc REQUIRED)
add_executable(vantu_catalog_client ${CMAKE_CURRENT_LIST_DIR}/dm/VantuCatalogClient.c)
target_link_libraries(vantu_catalog_client PRIVATE ${ORVEX_UNIXODBC_LIBRARY})
add_test(NAME DriverManager.vantu_catalog
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/dm/vantu_catalog_test.py $<TARGET_FILE:yondarcorvantaodbc>
          ${ORVEX_MESSAGES_DIR} $<TARGET_FILE:vantu_catalog_client>)
set_tests_properties(DriverManager.vantu_catalog PROPERTIES TIMEOUT 600)
if(ORVEX_SANITIZE OR ORVEX_TSAN)
  set_property(TEST DriverManager.vantu_catalog APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
endif()
# The warehouse driver connects by every authentication mechanism through unixODBC and runs a query,
# against the stand-in in another universe and, inside its private namespace, in the default universe.
foreach(universe other default)
  set(name DriverManager.vantu_auth.${universe})
  add_test(NAME ${name}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/dm/vantu_auth_test.py $<TARGET_FILE:yondarcorvantaodbc>
            ${ORVEX_MESSAGES_DIR} ${universe})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800)
  if(ORVEX_SANITIZE OR ORVEX_TSAN)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
  endif()
  # isql runs every case again; the plain x86_64 build keeps it, the slower builds run pyodbc alone.
  if(ORVEX_SANITIZE OR ORVEX_TSAN OR CMAKE_SIZEOF_VOID_P EQUAL 4)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ORVEX_VANTU_AUTH_CLIENTS=pyodbc")
  endif()
endforeach()
# Connecting through isql again and again opens no GSS-API library: a preloaded shim of the test's
# own logs every dlopen call.
add_library(dlopen_log MODULE ${CMAKE_CURRENT_LIST_DIR}/shim/DlopenLog.c)
target_link_libraries(dlopen_log PRIVATE ${CMAKE_DL_LIBS})
target_compile_options(dlopen_log PRIVATE ${ORVEX_TEST_WARNINGS})
set_target_properties(dlopen_log PROPERTIES C_VISIBILITY_PRESET default)
add_test(NAME DriverManager.vantu_kerberos
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/dm/vantu_kerberos_test.py $<TARGET_FILE:yondarcorvantaodbc>
          ${ORVEX_MESSAGES_DIR} $<TARGET_FILE:dlopen_log>)
set_tests_properties(DriverManager.vantu_kerberos PROPERTIES TIMEOUT 300)
if(ORVEX_SANITIZE OR ORVEX_TSAN)
  set_property(TEST DriverManager.vantu_kerberos APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
endif()
# The samples of docs/samples as written (paths and the proxy's port aside): every data source of
# odbc.ini connects through isql in the default universe, inside the stand-in's private namespace.
add_test(NAME DriverManager.vantu_samples
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/dm/vantu_samples_test.py $<TARGET_FILE:yondarcorvantaodbc>
          ${ORVEX_MESSAGES_DIR})
set_tests_properties(DriverManager.vantu_samples PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
if(ORVEX_SANITIZE OR ORVEX_TSAN)
  set_property(TEST DriverManager.vantu_samples APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
endif()
