# orvex_odbc_driver(<target> LAYERS <static library>...)
# A shared library made of whole layer libraries, linked with the version script that exports
# the 89 ODBC functions and nothing else.
set(ORVEX_DRIVER_MAP ${CMAKE_CURRENT_LIST_DIR}/driver.map)
set(ORVEX_DRIVER_STATIC_DESTRUCTORS ${CMAKE_CURRENT_LIST_DIR}/static_destructors.c)
set(ORVEX_EXPORTED_FUNCTIONS ${PROJECT_SOURCE_DIR}/tests/odbc/interface/ExportedFunctions.txt)

function(orvex_odbc_driver target)
  cmake_parse_arguments(D "" "" "LAYERS" ${ARGN})
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/${target}_anchor.c)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "/* The driver's code lives in its layer libraries. */\n")
  add_library(${target} SHARED ${anchor} ${ORVEX_DRIVER_STATIC_DESTRUCTORS})
  target_compile_options(${target} PRIVATE ${ORVEX_WARNINGS})
  foreach(layer IN LISTS D_LAYERS)
    get_target_property(kind ${layer} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
      # The layer also arrives through other layers' links: take it whole there too.
      set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${layer} WHOLE_ARCHIVE)
    else()
      target_link_libraries(${target} PRIVATE ${layer})
    endif()
  endforeach()
  # nodelete: a driver manager's dlclose leaves the code mapped, since threads the libraries under it
  # started (the RPC library's pollers and timers) outlive the last handle. The destructors of the
  # static objects are not registered (static_destructors.c).
  target_link_options(${target} PRIVATE
    -Wl,--version-script=${ORVEX_DRIVER_MAP} -Wl,--no-undefined -Wl,-z,now -Wl,-z,relro -Wl,-z,nodelete
    -Wl,--wrap=__cxa_atexit)
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${ORVEX_DRIVER_MAP})
endfunction()
