# The warehouse driver end to end through a driver manager against the local stand-in of the
# service: the README's main job (scripts/run.sh after the build), the checksum of a 1M-row result,
# and the scripts of pyodbc, isql, iodbctest, Perl DBI and a C client below.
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
# Row by row with SQLGetData per cell, on the page road.
add_test(NAME EndToEnd.checksum.getdata
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/checksum_test.py $<TARGET_FILE:yondarcorvantaodbc>
          ${ORVEX_MESSAGES_DIR} $<TARGET_FILE:vantu_checksum> getdata)
set_tests_properties(EndToEnd.run PROPERTIES TIMEOUT 300)
set_tests_properties(EndToEnd.checksum EndToEnd.checksum.getdata PROPERTIES TIMEOUT 900)
set_tests_properties(EndToEnd.checksum.storage PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
# isql is an ordinary program: the sanitizer runtime is loaded before it (DriverManagerTests.cmake).
# The checksum program is built instrumented and runs with the sanitizer's defaults, leaks included.
# pyodbc, run by the checksum test after the checksum program, is an ordinary program too: the
# runtime and its options are handed to the test for it alone.
if(ORVEX_SANITIZE OR ORVEX_TSAN)
  set_property(TEST EndToEnd.run APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
  set_property(TEST EndToEnd.checksum EndToEnd.checksum.storage APPEND PROPERTY ENVIRONMENT
    "ORVEX_CLIENT_PRELOAD=${preload}" "ORVEX_CLIENT_OPTIONS=${options}")
endif()
# A test of the warehouse driver against the stand-in: the script with the driver library, the
# messages folder and ARGS; SKIPPABLE where it may find its tools missing (exit 77). The sanitizer
# runtime is loaded first in the instrumented builds.
function(orvex_vantu_test name script timeout)
  cmake_parse_arguments(PARSE_ARGV 3 arg "SKIPPABLE" "" "ARGS")
  add_test(NAME ${name}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/${script} $<TARGET_FILE:yondarcorvantaodbc>
            ${ORVEX_MESSAGES_DIR} ${arg_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
  if(arg_SKIPPABLE)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
  if(ORVEX_SANITIZE OR ORVEX_TSAN)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${preload}" "${options}")
  endif()
endfunction()
# The warehouse driver through unixODBC against the stand-in: the connect road up to the
# authentication set-up (connect); pages, page failures and cell values (cells); row arrays against
# the same bindings fetched one row at a time (row_arrays); long text values read with SQLGetData in
# parts, narrow and wide (long_text); transfer limits and retries (limits); through iodbctest, from a
# connection string alone (iodbctest); trust files, the system's certificates, host names and proxy
# credentials (trust). The row arrays once more on one processor (row_arrays.one_core), where the
# fetching thread converts the blocks alone. Numbers, dates and timestamps as text in row arrays,
# by SQLGetData of changing types and lengths and under a cancel, against the drawn values (text_cells).
# Statement text, parameters, cells and column names of an application whose narrow text is Latin-1
# (ansi_encoding); names, native SQL and completed connection strings of one whose narrow text is
# Shift_JIS cut at every length (ansi_encoding.shift_jis). The forward-only cursor against what
# SQLGetInfo says of it: fetch orientations, row limits over pages and catalogs, ODBC 2 scroll
# options and row-wise bind offsets (cursors).
# A connection's life: disconnects while other threads' calls run, resets and attributes (connection).
# Pooled connections given back with statements still allocated come fresh to the next user (pool).
# The length of a service's message read by SQLGetDiagRec and SQLGetDiagField into any buffer (diagnostics).
# Every statement function in every statement state, loaded directly and through unixODBC (states).
# Data-at-execution text in pieces that end inside a character, values whose last piece does, and
# hexadecimal digits cut inside a pair, through unixODBC and iODBC (wide_text).
# Large array and record cells read in parts, narrow and wide, through unixODBC and iODBC, each cell's
# text made once per read (nested_parts).
# Explicit descriptors freed while a statement awaits data through them or while two statements share
# them, any descriptor of a statement awaiting data changed, and SQLCopyDesc between statements,
# through unixODBC and iODBC (descriptors).
# What SQLGetFunctions and SQLGetInfo say against what the calls do, through unixODBC and iODBC: the
# functions named, the size of each answer, text answers cut short, SQLGetData in any order and the
# name lengths of the catalog functions (info).
# Perl DBI with DBD::ODBC: rows, placeholders, long and Unicode strings, catalog methods, errors, row
# counts, transactions and a disconnect with an active statement, against the fixture (perl_dbi).
# Results of every shape against scripted pages, through unixODBC and iODBC: no row, one row, pages
# of uneven sizes, counts and rows that contradict each other, 10000 columns, names of every kind,
# nested cells against Python's reading of them and a row of 24 MB (result_shapes).
foreach(case connect cells row_arrays long_text limits iodbctest trust row_arrays.one_core text_cells
        ansi_encoding ansi_encoding.shift_jis cursors connection pool diagnostics states wide_text nested_parts descriptors
        info perl_dbi result_shapes)
  string(REGEX REPLACE "[.].*" "" script ${case})
  string(REGEX MATCH "[.].*" option ${case})
  string(REPLACE "." "--" option "${option}")
  string(REPLACE "_" "-" option "${option}")
  orvex_vantu_test(DriverManager.vantu_${case} vantu_${script}_test.py 300 ARGS ${option})
endforeach()
# Results over the storage read path, against both roads' values, in the stand-in's default universe
# (its namespace); the large results are read by the end-to-end checksum program.
orvex_vantu_test(DriverManager.vantu_storage vantu_storage_test.py 600 SKIPPABLE ARGS $<TARGET_FILE:vantu_checksum>)
# A table of every column type at its limits, row arrays, the switch between the roads at its edges
# and streams broken at blocks of odd sizes: the storage read path against pages and Python's values.
orvex_vantu_test(DriverManager.vantu_storage_roads vantu_storage_roads_test.py 600 SKIPPABLE)
# Host processes the driver does not control: a removed working folder, descriptors above FD_SETSIZE,
# closed standard descriptors and an interval timer that interrupts system calls, on both roads.
orvex_vantu_test(DriverManager.vantu_host vantu_host_test.py 300 SKIPPABLE)
# One table of every column type read by every road from a result to the application, on pages
# and over the storage read path: SQLGetData whole and in parts, bound rowsets column-wise and
# row-wise at moving offsets, cut by narrow buffers, ODBC 2 rowsets, the cursor library's scrolling,
# numbers as text into short buffers, pyodbc, Perl DBI, isql, iusql and iodbctest, each cell against
# the stand-in's value and road against road.
orvex_vantu_test(DriverManager.vantu_roads vantu_roads_test.py 600 SKIPPABLE)
# Long and binary values through unixODBC and iODBC, on both roads: BYTES cells and wide text read
# as binary in parts, text that is no Base64, data-at-execution values of several MB, a cell of
# 20 MB, the row limit and the query timeout (long_binary).
orvex_vantu_test(DriverManager.vantu_long_binary vantu_long_binary_test.py 600 SKIPPABLE)
# Number, bit, numeric, interval and date-time C types of every number and date-time column, read and
# bound on both roads, against Python's decimal, float and datetime.
orvex_vantu_test(DriverManager.vantu_conversions vantu_conversions_test.py 600 SKIPPABLE)
# A service that answers with HTTP 200 and a wrong body on every road, in the stand-in's default
# universe (its namespace): result pages, catalog lists, a script's job list, the token endpoint and
# the storage read path give the rows before a clear error, never a value altered without a word.
orvex_vantu_test(DriverManager.vantu_wrong_answers vantu_wrong_answers_test.py 300 SKIPPABLE)
# A service whose answers disagree across the calls of one statement (a poll or a later page that
# changes its mind about the job, its rows or its count), and a cancel or a time-out while jobs.insert
# is in flight, through unixODBC and iODBC: the job that the insert made is cancelled on the service.
orvex_vantu_test(DriverManager.vantu_changing_answers vantu_changing_answers_test.py 300)
# The warehouse driver runs SQL through unixODBC against the stand-in of the service.
orvex_vantu_test(DriverManager.vantu_query vantu_query_test.py 600 ARGS --shuffle)
# A Perl DBI or Python program forks while it reads a result: the child frees what it inherited, or
# leaves it to its exit, without a crash or a hang, and the parent reads on to the last row; the
# same over the storage read path, in the stand-in's default universe (its namespace).
orvex_vantu_test(DriverManager.vantu_fork vantu_fork_test.py 900 SKIPPABLE)
orvex_vantu_test(DriverManager.vantu_fork.storage vantu_fork_test.py 900 SKIPPABLE ARGS --storage)
# Hosts that end while the driver works for them: exit(), a return from main and a SIGTERM with the
# read-ahead of a large result inside its transfers, with the host's own exit handler outlasting the
# driver's and with a second thread waiting for a held answer, and pyodbc's interpreter shutdown:
# each ends within seconds with its own status; the same over the storage read path, in the
# stand-in's default universe (its namespace), with a held token too.
add_executable(vantu_exit_client ${CMAKE_CURRENT_LIST_DIR}/VantuExitClient.c)
target_link_libraries(vantu_exit_client PRIVATE ${ORVEX_UNIXODBC_LIBRARY} Threads::Threads)
target_compile_options(vantu_exit_client PRIVATE ${ORVEX_TEST_WARNINGS})
orvex_vantu_test(DriverManager.vantu_exit vantu_exit_test.py 600 ARGS $<TARGET_FILE:vantu_exit_client>)
orvex_vantu_test(DriverManager.vantu_exit.storage vantu_exit_test.py 600 SKIPPABLE
                 ARGS $<TARGET_FILE:vantu_exit_client> --storage)
# A minute of random reads, inserts, scripts, catalog calls, cancels and reconnects on six threads
# while the stand-in fails at random, from a fixed seed, on both roads in the stand-in's namespace
# (the page road alone without one): every success whole and right, every failure one a user can act
# on, no call past its bound, descriptors, threads and memory steady between rounds. A longer run:
# vantu_soak_test.py <driver> <messages> --seed S --seconds T.
orvex_vantu_test(DriverManager.vantu_soak vantu_soak_test.py 600 ARGS --seed 1 --seconds 60)
# A minute of random ODBC call sequences from seed 1 on, each seed loaded directly and through unixODBC
# in a process of its own: handles of every kind allocated and freed, attributes, connects, the
# statements of a small pool prepared and executed, random bindings, fetches, data at execution left
# halfway, cancels from a second thread, catalog functions and diagnostics, narrow and wide. Every call
# returns a code its function may give within a bound, every failure leaves a record, a statement
# stays usable after an error and, loaded directly, refuses out-of-order calls with the SQLSTATE its
# state gives. A longer run: vantu_callfuzz_test.py <driver> <messages> --seed S --seeds N (or
# --seconds T) [--calls N] [--mode direct|manager] [--wrap "valgrind ..."].
orvex_vantu_test(DriverManager.vantu_callfuzz vantu_callfuzz_test.py 600 ARGS --seed 1 --seconds 60)
# The warehouse driver's catalog functions through unixODBC against the stand-in's catalog: pyodbc,
# a C client of the ANSI entry points and Perl DBI.
add_executable(vantu_catalog_client ${CMAKE_CURRENT_LIST_DIR}/VantuCatalogClient.c)
target_link_libraries(vantu_catalog_client PRIVATE ${ORVEX_UNIXODBC_LIBRARY})
orvex_vantu_test(DriverManager.vantu_catalog vantu_catalog_test.py 600 ARGS $<TARGET_FILE:vantu_catalog_client>)
# What a reporting tool reads of one column from SQLColumns, SQLDescribeCol, SQLColAttribute, the row
# descriptor and SQLGetTypeInfo agrees, and with ODBC's size rules, in both dialects and under ODBC 2;
# catalog results keep their declared shapes, again on one statement and in row arrays; SQL built from
# SQLGetInfo names the listed tables, its conversions CASTs to listed types; pyodbc and Perl DBI see the
# catalog's columns.
orvex_vantu_test(DriverManager.vantu_metadata_agreement vantu_metadata_agreement_test.py 600)
# An application of the ODBC 2 calls, built against unixODBC and against iODBC's library: the date and
# time codes of its version, SQL_C_DATE and the other ODBC 2 C types, the SQLSTATEs of its version
# through SQLError, its options, rowsets, parameters, cancels and transactions (odbc2).
find_library(ORVEX_IODBC_LIBRARY NAMES libiodbc.so.2 iodbc REQUIRED)
add_executable(vantu_odbc2_client ${CMAKE_CURRENT_LIST_DIR}/VantuOdbc2Client.c)
target_link_libraries(vantu_odbc2_client PRIVATE ${ORVEX_UNIXODBC_LIBRARY})
add_executable(vantu_odbc2_client_iodbc ${CMAKE_CURRENT_LIST_DIR}/VantuOdbc2Client.c)
target_link_libraries(vantu_odbc2_client_iodbc PRIVATE ${ORVEX_IODBC_LIBRARY})
foreach(client vantu_odbc2_client vantu_odbc2_client_iodbc)
  target_compile_options(${client} PRIVATE ${ORVEX_TEST_WARNINGS})
endforeach()
orvex_vantu_test(DriverManager.vantu_odbc2 vantu_odbc2_test.py 600
  ARGS $<TARGET_FILE:vantu_odbc2_client> $<TARGET_FILE:vantu_odbc2_client_iodbc>)
# Calls on a statement that another thread's disconnect, free of the statement or free of its row
# descriptor overtakes: each runs before the release or finds no statement, never a crash or a hang;
# the driver loaded directly and under unixODBC (a C client of both).
add_executable(vantu_late_calls ${CMAKE_CURRENT_LIST_DIR}/VantuLateCalls.c)
target_link_libraries(vantu_late_calls PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
target_compile_options(vantu_late_calls PRIVATE ${ORVEX_TEST_WARNINGS})
orvex_vantu_test(DriverManager.vantu_late_calls vantu_late_calls_test.py 600 ARGS $<TARGET_FILE:vantu_late_calls>)
# Every function that writes text into an application's buffer, at every length from 0 to the full
# one and two more, with the buffer's last byte before a protected page and a canary after it; inputs
# that end at the protected page with lengths that cut them: loaded directly (UTF-32 and UTF-16 wide
# text, Shift_JIS narrow text), through unixODBC and through iODBC (bounds).
add_executable(vantu_bounds ${CMAKE_CURRENT_LIST_DIR}/VantuBounds.c)
target_link_libraries(vantu_bounds PRIVATE ${CMAKE_DL_LIBS})
target_compile_options(vantu_bounds PRIVATE ${ORVEX_TEST_WARNINGS})
orvex_vantu_test(DriverManager.vantu_bounds vantu_bounds_test.py 300 ARGS $<TARGET_FILE:vantu_bounds>)
# Threads at once, each on its own connection or its own statement of one connection, a cancel
# beside them and threads sharing one statement, their results against the stand-in's checksums,
# and the descriptors and memory of rounds and of connect cycles; once over the storage read path,
# in the stand-in's default universe (a C++ client of the driver loaded directly and of unixODBC).
add_executable(vantu_threads ${CMAKE_CURRENT_LIST_DIR}/VantuThreads.cpp)
target_link_libraries(vantu_threads PRIVATE ${CMAKE_DL_LIBS} Threads::Threads ZLIB::ZLIB)
target_compile_options(vantu_threads PRIVATE ${ORVEX_TEST_WARNINGS})
orvex_vantu_test(DriverManager.vantu_threads vantu_threads_test.py 900 ARGS $<TARGET_FILE:vantu_threads>)
orvex_vantu_test(DriverManager.vantu_threads.storage vantu_threads_test.py 900 SKIPPABLE
                 ARGS $<TARGET_FILE:vantu_threads> --storage)
# A disconnect, a release of the statement or of its connection, a close, a cancel and a rollback
# on one thread while another fetches and reads the cells of a result, loaded directly with handle
# validation on and through unixODBC: the fetch ends cleanly and in bound, a failure leaves a record,
# a freed handle is invalid and a statement that is left runs on; again over the storage read path,
# in the stand-in's namespace (races.storage).
orvex_vantu_test(DriverManager.vantu_races vantu_races_test.py 300)
orvex_vantu_test(DriverManager.vantu_races.storage vantu_races_test.py 300 SKIPPABLE ARGS --storage)
# FLOAT columns fetched as text under memcheck, by SQLGetData (isql, iusql) and in bound row arrays
# (a C client), give what they give without it.
if(ORVEX_VALGRIND AND NOT ORVEX_SANITIZE AND NOT ORVEX_TSAN)
  add_executable(vantu_text_rows ${CMAKE_CURRENT_LIST_DIR}/VantuTextRows.c)
  target_link_libraries(vantu_text_rows PRIVATE ${ORVEX_UNIXODBC_LIBRARY})
  target_compile_options(vantu_text_rows PRIVATE ${ORVEX_TEST_WARNINGS})
  add_test(NAME DriverManager.vantu_memcheck
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/vantu_memcheck_test.py $<TARGET_FILE:yondarcorvantaodbc>
            ${ORVEX_MESSAGES_DIR} $<TARGET_FILE:vantu_text_rows> ${CMAKE_CURRENT_LIST_DIR}/memcheck.supp)
  set_tests_properties(DriverManager.vantu_memcheck PROPERTIES TIMEOUT 900)
  # The interface under memcheck through unixODBC, in the stand-in's default universe: connects by
  # each credential kind, parameters of each C type, fetches on pages and over the storage read
  # path, catalog functions, every SQLGetInfo code and SQLColAttribute field, attributes and
  # descriptors, failing statements, broken pages and streams, and cancels from a second thread.
  # The catalog functions and every SQLGetInfo code take as long again as the rest: they run when
  # the script is given their parts (catalog, info).
  add_test(NAME DriverManager.vantu_memcheck_sweep
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/vantu_memcheck_sweep_test.py $<TARGET_FILE:yondarcorvantaodbc>
            ${ORVEX_MESSAGES_DIR} ${CMAKE_CURRENT_LIST_DIR}/memcheck.supp
            connect params pages storage attrs failures repeat)
  set_tests_properties(DriverManager.vantu_memcheck_sweep PROPERTIES TIMEOUT 2400 SKIP_RETURN_CODE 77)
endif()
# The warehouse driver connects by every authentication mechanism through unixODBC and runs a query,
# against the stand-in in another universe and, inside its private namespace, in the default universe.
foreach(universe other default)
  set(name DriverManager.vantu_auth.${universe})
  orvex_vantu_test(${name} vantu_auth_test.py 1800 SKIPPABLE ARGS ${universe})
  # isql runs every case again; the plain x86_64 build keeps it, the slower builds run pyodbc alone.
  if(ORVEX_SANITIZE OR ORVEX_TSAN OR CMAKE_SIZEOF_VOID_P EQUAL 4)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ORVEX_VANTU_AUTH_CLIENTS=pyodbc")
  endif()
endforeach()
# Connecting through isql again and again opens no GSS-API library: a preloaded shim of the test's
# own logs every dlopen call.
add_library(dlopen_log MODULE ${PROJECT_SOURCE_DIR}/tests/odbc/interface/shim/DlopenLog.c)
target_link_libraries(dlopen_log PRIVATE ${CMAKE_DL_LIBS})
target_compile_options(dlopen_log PRIVATE ${ORVEX_TEST_WARNINGS})
set_target_properties(dlopen_log PROPERTIES C_VISIBILITY_PRESET default)
orvex_vantu_test(DriverManager.vantu_kerberos vantu_kerberos_test.py 300 ARGS $<TARGET_FILE:dlopen_log>)
# The samples of docs/samples as written (paths and the proxy's port aside): every data source of
# odbc.ini connects through isql in the default universe, inside the stand-in's private namespace.
orvex_vantu_test(DriverManager.vantu_samples vantu_samples_test.py 300 SKIPPABLE)
