# Fails unless `file` reports the driver library as a shared object of the build's target:
# 32-bit x86 where pointers are 4 bytes, x86-64 where they are 8.
if(POINTER_SIZE EQUAL 4)
  set(expected "ELF 32-bit LSB shared object, Intel 80386")
elseif(POINTER_SIZE EQUAL 8)
  set(expected "ELF 64-bit LSB shared object, x86-64")
else()
  message(FATAL_ERROR "no expectation for pointers of ${POINTER_SIZE} bytes")
endif()
execute_process(COMMAND ${FILE} -b ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "file failed on ${LIB}")
endif()
string(FIND "${out}" "${expected}," at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "${LIB}: \"${out}\", expected \"${expected}\"")
endif()
message(STATUS "${out}")
