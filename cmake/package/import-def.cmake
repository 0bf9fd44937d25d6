# The .def text of a DLL's import names, from which a program's toolchain makes an import
# library: every name quoted, DATA for the names in `data` (no call stub). Included by
# exports.cmake (the builds' SDK .def) and def-from-implib.cmake (the companions').
function(import_def_text from dll names data out)
  set(text "; Generated from ${from}: the import names of ${dll}.\nLIBRARY ${dll}\nEXPORTS\n")
  foreach(name IN LISTS names)
    if(name IN_LIST data)
      string(APPEND text "  \"${name}\" DATA\n")
    else()
      string(APPEND text "  \"${name}\"\n")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
