cmake_minimum_required(VERSION 3.25)
# The Fortran module numlib.F90: one BIND(C) interface for every IF@ export, under its C name
# (IF@CDSQRT is IF_CDSQRT), which the alias import library lib<build>_fortran.dll.a binds to the
# DLL's IF@ name. From export_rows.txt (build, export name, base name, symbol, signature), so the
# interfaces are the export table's signatures; one file serves the three builds through the C
# preprocessor (NUMLIB_BUILD, as for numlib.h).
#
#   cmake -DROWS=export_rows.txt -DCALLS=numcall_stack -DFPU=numfpu_stack -DOUT=numlib.F90 -P fortran-module.cmake

file(STRINGS ${ROWS} lines)
set(names)
foreach(line IN LISTS lines)
  string(REPLACE "\t" ";" f "${line}")
  list(GET f 0 build)
  list(GET f 1 name)
  list(GET f 4 sig)
  if(NOT name MATCHES "^IF@")
    continue()
  endif()
  if(build STREQUAL CALLS)
    set(calls_${name} "${sig}")
  elseif(build STREQUAL FPU)
    set(fpu_${name} "${sig}")
  else()
    continue()
  endif()
  list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES names)

# A C parameter or result type as a Fortran declaration.
function(fortran_type ctype out)
  set(map "double=real(c_double)" "float=real(c_float)" "long double=real(c_long_double)" "int=integer(c_int)"
      "Complex16=complex(c_double_complex)" "Complex32=complex(c_double_complex)" "Complex8=complex(c_float_complex)")
  foreach(m IN LISTS map)
    string(REPLACE "=" ";" m "${m}")
    list(GET m 0 c)
    list(GET m 1 fortran)
    if(ctype STREQUAL c)
      set(${out} "${fortran}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "fortran-module.cmake: no Fortran type for the C type '${ctype}'")
endfunction()

function(interface name sig out)
  string(REGEX REPLACE "^IF@" "IF_" cname "${name}")
  string(FIND "${sig}" "(" paren)
  string(SUBSTRING "${sig}" 0 ${paren} ret)
  string(STRIP "${ret}" ret)
  string(REGEX REPLACE "^[^(]*\\((.*)\\)$" "\\1" inside "${sig}")
  string(REPLACE ", " ";" params "${inside}")
  set(args "")
  set(decls "")
  set(i 1)
  foreach(p IN LISTS params)
    if(p MATCHES "^(.*) \\*$")
      # the result record: written by the entry, whose value is its address
      fortran_type("${CMAKE_MATCH_1}" t)
      string(APPEND decls "      ${t}, intent(out) :: a${i}\n")
    else()
      fortran_type("${p}" t)
      string(APPEND decls "      ${t}, value, intent(in) :: a${i}\n")
    endif()
    list(APPEND args a${i})
    math(EXPR i "${i} + 1")
  endforeach()
  if(ret MATCHES "\\*$")
    set(rtype "type(c_ptr)")
  else()
    fortran_type("${ret}" rtype)
  endif()
  string(REPLACE ";" ", " args "${args}")
  set(${out} "    function ${cname}(${args}) bind(C, name='${cname}')
      import
      ${rtype} :: ${cname}
${decls}    end function ${cname}
" PARENT_SCOPE)
endfunction()

set(body "")
set(seen "")
foreach(name IN LISTS names)
  string(TOLOWER "${name}" lower)
  if(lower IN_LIST seen)
    message(FATAL_ERROR "fortran-module.cmake: ${name} is another export's name in Fortran, which ignores case")
  endif()
  list(APPEND seen "${lower}")
  set(c "${calls_${name}}")
  set(fp "${fpu_${name}}")
  if(c STREQUAL fp)
    interface(${name} "${c}" text)
    string(APPEND body "${text}")
  elseif(fp STREQUAL "")
    interface(${name} "${c}" text)
    string(APPEND body "#if NUMLIB_BUILD != NUMLIB_NUMFPU_STACK\n${text}#endif\n")
  elseif(c STREQUAL "")
    interface(${name} "${fp}" text)
    string(APPEND body "#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK\n${text}#endif\n")
  else()
    interface(${name} "${fp}" ftext)
    interface(${name} "${c}" ctext)
    string(APPEND body "#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK\n${ftext}#else\n${ctext}#endif\n")
  endif()
endforeach()

file(WRITE ${OUT}.tmp "! numlib.F90: the Fortran intrinsic entries (IF@...) of one numlib DLL as BIND(C) interfaces.
! Generated from numlib/builds/exports.tbl. Compile it with the C preprocessor and the build:
!     gfortran -cpp -DNUMLIB_BUILD=NUMLIB_NUMCALL_STACK -c numlib.F90
! (or NUMLIB_NUMCALL_REG, NUMLIB_NUMFPU_STACK), then `use numlib` and link the build's alias
! import library before its import library: -lnumcall_stack_fortran -lnumcall_stack.
! An export IF@NAME is IF_NAME here: the alias library gives the DLL's IF@NAME that C name,
! which BIND(C) can spell. The complex entries write their result into the first argument and
! return its address; numfpu_stack's real entries take and return real(c_long_double).
#define NUMLIB_NUMCALL_STACK 1
#define NUMLIB_NUMCALL_REG 2
#define NUMLIB_NUMFPU_STACK 3
#ifndef NUMLIB_BUILD
#define NUMLIB_BUILD NUMLIB_NUMCALL_STACK
#endif
module numlib
  use, intrinsic :: iso_c_binding
  implicit none
  interface
${body}  end interface
end module numlib
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
