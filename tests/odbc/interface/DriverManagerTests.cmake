# The test driver through the real driver managers: isql and iusql (unixODBC), pyodbc under
# /usr/bin/python3, iodbctest (iODBC). Each run writes its own odbcinst.ini and odbc.ini. A case
# that needs a part not built yet skips with its reason (code 77); a missing library fails.
set(ORVEX_DM_TEST ${CMAKE_CURRENT_LIST_DIR}/dm/dm_test.py)
foreach(client isql iusql pyodbc iodbctest)
  add_test(NAME DriverManager.${client}
    COMMAND /usr/bin/python3 ${ORVEX_DM_TEST} ${client} $<TARGET_FILE:orvextestdriver> ${ORVEX_MESSAGES_DIR}
            ${CMAKE_CURRENT_LIST_DIR}/fixture.txt)
  set_tests_properties(DriverManager.${client} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()
