# Builds the database file from the schema script with isql-fb, through the embedded engine.
# Run as: cmake -DISQL=... -DSCHEMA=... -DDATABASE=... -DWORK=... -P MakeDatabase.cmake
# (with FIREBIRD_LOCK set by the caller). The file is made beside the target and renamed over it
# only when every statement succeeded, so a failed build never leaves a half-made database.
foreach(var ISQL SCHEMA DATABASE WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "MakeDatabase.cmake: ${var} is not set")
    endif()
endforeach()

set(partial "${DATABASE}.partial")
set(script "${WORK}/make_database.sql")
file(REMOVE "${partial}")
file(MAKE_DIRECTORY "${WORK}")
get_filename_component(folder "${DATABASE}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${script}"
    "SET SQL DIALECT 3;\n"
    "CREATE DATABASE '${partial}' USER 'SYSDBA' PASSWORD 'quillbend' DEFAULT CHARACTER SET NONE;\n"
    "INPUT '${SCHEMA}';\n"
    "COMMIT;\n")

execute_process(
    COMMAND "${ISQL}" -q -b -i "${script}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR errors MATCHES "Statement failed|SQLSTATE|error")
    file(REMOVE "${partial}")
    message(FATAL_ERROR "isql-fb failed on ${SCHEMA} (${result}):\n${output}${errors}")
endif()
file(RENAME "${partial}" "${DATABASE}")
