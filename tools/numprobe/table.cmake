cmake_minimum_required(VERSION 3.25)
# numprobe's table: one NUMPROBE_ROW for each row of the generated export_rows.txt (every build's
# export names, from exports.tbl), so that the names each build gives its rows are read, not
# worked out again here.
#   cmake -DROWS=export_rows.txt -DOUT=numprobe_table.inc -P table.cmake
file(STRINGS ${ROWS} lines)
set(text "// Generated from export_rows.txt: build, export name, base name, signature, the signature as a type.\n")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^\t]+)\t([^\t]+)\t([^\t]+)\t[^\t]+\t([^\t]+)$")
    message(FATAL_ERROR "export_rows.txt: cannot read the line '${line}'")
  endif()
  string(APPEND text "NUMPROBE_ROW(\"${CMAKE_MATCH_1}\", \"${CMAKE_MATCH_2}\", \"${CMAKE_MATCH_3}\", \"${CMAKE_MATCH_4}\", ${CMAKE_MATCH_4})\n")
endforeach()
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
