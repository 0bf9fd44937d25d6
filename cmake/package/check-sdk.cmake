cmake_minimum_required(VERSION 3.25)
# The SDK as a program's build sees it: installs the win32 build, checks the tree, builds the
# consumer project (examples/consumer) against it with CMake in Debug and Release and the same
# programs with plain gcc and pkg-config, with clang for the mingw target, with clang for the
# MSVC target and lld-link (the .lib), and a Fortran program through the module and the alias
# import library; runs every program under Wine, checks with objdump -p that the entries are
# imported from the numlib DLL and from nothing else, and that the zip unpacks to the install tree.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK=... -DVERSION=... -DCC=... -DCXX=... -DOBJDUMP=... -DNM=...
#         -DCLANG=... -DLLD_LINK=... -DLLVM_DLLTOOL=... -DFC=...
#         -DWINEPREFIX_DIR=... -DBUILDS=<list> -DCOMPANIONS=<list> -DROWS=<export_rows.txt>
#         -DPART=install|cmake-Debug|cmake-Release|pkgconfig-O0|pkgconfig-O2|clang|fortran -P check-sdk.cmake
# One part a run, so that ctest runs them side by side; install (with the zip) comes first and
# the others use its tree.

set(failures "")
macro(fail text)
  string(APPEND failures "${text}\n")
endmacro()
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "'${ARGN}' failed (${rc}):\n${out}\n${err}")
  endif()
  set(run_output "${out}${err}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK}/install)
set(wine ${SOURCE_DIR}/cmake/wine-run.sh)
set(ENV{NUMLIB_WINEPREFIX} ${WINEPREFIX_DIR})
set(ENV{WINEPATH} ${prefix}/bin)

# 1. The install tree, every component.
if(PART STREQUAL "install")
file(REMOVE_RECURSE ${WORK})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
set(expected bin/archfront.exe bin/numprobe.exe include/numlib/numlib.h include/numlib/abi.h include/numlib/companion.h
    lib/cmake/numlib/numlibConfig.cmake lib/cmake/numlib/numlibConfigVersion.cmake share/doc/numlib/README.md
    share/doc/numlib/LICENSE share/doc/numlib/docs/using.md)
set(companion_expected)
list(APPEND expected include/numlib/numlib.F90 share/doc/numlib/numprobe.md share/doc/numlib/examples/demo.c
     share/doc/numlib/examples/consumer/CMakeLists.txt)
file(GLOB plots RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/docs/accuracy/*.png)
foreach(plot IN LISTS plots)
  list(APPEND expected share/doc/numlib/${plot})
endforeach()
foreach(lib IN LISTS BUILDS)
  list(APPEND expected bin/${lib}.dll lib/lib${lib}.dll.a lib/pkgconfig/${lib}.pc lib/${lib}.lib lib/${lib}.def
       lib/lib${lib}_fortran.dll.a)
endforeach()
foreach(lib IN LISTS COMPANIONS)
  list(APPEND companion_expected bin/${lib}.dll lib/lib${lib}.dll.a lib/${lib}.lib lib/${lib}.def)
endforeach()
foreach(f IN LISTS expected companion_expected)
  if(NOT EXISTS ${prefix}/${f})
    fail("the install tree lacks ${f}")
  endif()
endforeach()
# The companion stand-ins are a component of their own.
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK}/companion-only --component companion)
file(GLOB_RECURSE companion_files RELATIVE ${WORK}/companion-only ${WORK}/companion-only/*)
list(SORT companion_files)
list(SORT companion_expected)
if(NOT companion_files STREQUAL companion_expected)
  fail("the companion component holds [${companion_files}]")
endif()

# The installed probe finds the DLLs beside it.
execute_process(COMMAND ${wine} ${prefix}/bin/numprobe.exe numfpu_stack sqrt -1 OUTPUT_VARIABLE probe RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT probe MATCHES "errno +EDOM" OR NOT probe MATCHES "report +Domain error in sqrt")
  fail("the installed numprobe answers (${rc}):\n${probe}")
endif()
endif()

# The entries each program calls, by their base names in the export table; each build's export
# name of them comes from the table's rows (build, export name, base name, ...).
set(entries sqrt pow strtod ecvt fabs _set_matherr __Strtold __LDcvt IF@C16Div)
file(STRINGS ${ROWS} rows)
set(c_runtime_names sqrt pow strtod ecvt fabs __strtod __mingw_strtod)

# objdump -p of a program: every entry imported from the build's DLL, none of the names from
# another DLL.
function(check_imports exe build)
  execute_process(COMMAND ${OBJDUMP} -p ${exe} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  string(REPLACE "\n" ";" lines "${dump}")
  set(dll "")
  set(from_numlib)
  set(from_others)
  foreach(line IN LISTS lines)
    if(line MATCHES "DLL Name: (.+)$")
      string(TOLOWER "${CMAKE_MATCH_1}" dll)
      string(STRIP "${dll}" dll)
    elseif(NOT dll STREQUAL "" AND line MATCHES "^\t[0-9a-f]+[ \t]+[0-9]+[ \t]+([^ \t]+)$")
      if(dll STREQUAL "${build}.dll")
        list(APPEND from_numlib "${CMAKE_MATCH_1}")
      else()
        list(APPEND from_others "${CMAKE_MATCH_1}")
      endif()
    elseif(line MATCHES "^The Function Table" OR line MATCHES "^PE File Base Relocations")
      set(dll "")
    endif()
  endforeach()
  foreach(base IN LISTS entries)
    set(name "")
    foreach(row IN LISTS rows)
      string(REPLACE "\t" ";" f "${row}")
      list(GET f 0 b)
      list(GET f 2 n)
      if(b STREQUAL build AND n STREQUAL base)
        list(GET f 1 name)
        break()
      endif()
    endforeach()
    if(name STREQUAL "")
      set(failures "${failures}${build} exports nothing under the base name ${base}\n" PARENT_SCOPE)
    elseif(NOT name IN_LIST from_numlib)
      set(failures "${failures}${exe}: ${name} is not imported from ${build}.dll (it imports [${from_numlib}])\n" PARENT_SCOPE)
    endif()
  endforeach()
  foreach(name IN LISTS c_runtime_names)
    if(name IN_LIST from_others)
      set(failures "${failures}${exe}: ${name} is imported from the C run-time\n" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# mingw-w64's start-up code refers to _matherr for its own routine; numlib's import library must
# not capture that reference (a thunk to numlib's _matherr, whose record and result differ).
function(check_crt_matherr exe)
  execute_process(COMMAND ${NM} ${exe} OUTPUT_VARIABLE syms)
  if(NOT syms MATCHES "([0-9a-f]+) T __matherr\n")
    return() # the start-up code took no _matherr at all
  endif()
  math(EXPR stop "0x${CMAKE_MATCH_1} + 6" OUTPUT_FORMAT HEXADECIMAL)
  execute_process(COMMAND ${OBJDUMP} -d ${exe} --start-address=0x${CMAKE_MATCH_1} --stop-address=${stop}
                  OUTPUT_VARIABLE code)
  if(code MATCHES "jmp +\\*")
    set(failures "${failures}${exe}: the start-up code's _matherr is a thunk into a DLL\n" PARENT_SCOPE)
  endif()
endfunction()

function(check_run exe build)
  execute_process(COMMAND ${wine} ${exe} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${build}: 0 failures" OR NOT err MATCHES "Domain error in sqrt")
    set(failures "${failures}${exe} (status ${rc}):\n${out}${err}\n" PARENT_SCOPE)
  endif()
endfunction()

# 2. The consumer project through find_package(numlib CONFIG), Debug (-O0: the C++ headers'
#    inline strtod compiled out of line beside numlib's import) and Release.
#    Release under a toolchain file that searches packages in its root only
#    (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY), where the package is named by numlib_DIR.
if(PART MATCHES "^cmake-(Debug|Release)$")
  set(type ${CMAKE_MATCH_1})
  if(type STREQUAL "Debug")
    set(toolchain ${SOURCE_DIR}/cmake/toolchain-mingw-i686.cmake)
    set(where -DCMAKE_PREFIX_PATH=${prefix})
  else()
    set(toolchain ${WORK}/toolchain-package-only.cmake)
    file(WRITE ${toolchain} "include(${SOURCE_DIR}/cmake/toolchain-mingw-i686.cmake)\nset(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)\n")
    set(where -Dnumlib_DIR=${prefix}/lib/cmake/numlib)
  endif()
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/consumer -B ${WORK}/consumer-${type}
      -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DCMAKE_BUILD_TYPE=${type} ${where})
  run(${CMAKE_COMMAND} --build ${WORK}/consumer-${type})
  foreach(build IN LISTS BUILDS)
    foreach(lang c cpp after)
      set(exe ${WORK}/consumer-${type}/consumer_${lang}_${build}.exe)
      check_run(${exe} ${build})
      check_imports(${exe} ${build})
      check_crt_matherr(${exe})
    endforeach()
  endforeach()
endif()

# 3. Plain gcc with pkg-config, in C99 (where mingw-w64's <stdlib.h> makes strtod an inline
#    call of its own __mingw_strtod), and g++ with -static.
set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
if(PART MATCHES "^pkgconfig-(O0|O2)$")
set(opt ${CMAKE_MATCH_1})
foreach(build IN LISTS BUILDS)
  run(pkg-config --cflags --libs ${build})
  string(STRIP "${run_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # -O0 (a Debug build: the C++ headers' inline strtod compiled out of line) or -O2.
  set(exe ${WORK}/pkgconfig_${opt}_${build}.exe)
  run(${CC} -${opt} -std=c99 -Wall -Wextra -pedantic -Werror -msse2 -mfpmath=sse -I${SOURCE_DIR}/examples/consumer
      ${SOURCE_DIR}/examples/consumer/consumer.c -o ${exe} ${flags})
  check_run(${exe} ${build})
  check_imports(${exe} ${build})
  check_crt_matherr(${exe})
  # The C++ programs linked -static, as mingw-w64 programs often are (no libstdc++ or winpthread
  # DLL to ship): the .pc file's import libraries must still be found and bind to the DLL.
  foreach(program consumer consumer_after)
    set(exe ${WORK}/pkgconfig_${program}_${opt}_${build}.exe)
    run(${CXX} -${opt} -std=c++17 -Wall -Wextra -pedantic -Werror -msse2 -mfpmath=sse -static
        -I${SOURCE_DIR}/examples/consumer ${SOURCE_DIR}/examples/consumer/${program}.cpp -o ${exe} ${flags})
    check_run(${exe} ${build})
    check_imports(${exe} ${build})
    check_crt_matherr(${exe})
  endforeach()
  # Every declaration is cdecl: a program compiled with stdcall as its default (-mrtd) takes the
  # header beside mingw-w64's, in C and C++.
  run(pkg-config --cflags ${build})
  string(STRIP "${run_output}" cflags)
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  file(WRITE ${WORK}/rtd.c "#include <math.h>\n#include <numlib/numlib.h>\n"
       "double (__cdecl *eval)(double, const double *, int) = _EvalPoly;\n"
       "Complex16 *(__cdecl *root)(Complex16 *, Complex16) = IF_CDSQRT;\n"
       "int main(void) { return sqrt(4.0) != 2.0; }\n")
  run(${CC} -mrtd -Wall -Werror ${cflags} -c ${WORK}/rtd.c -o ${WORK}/rtd_c_${build}.o)
  run(${CXX} -mrtd -Wall -Werror ${cflags} -x c++ -c ${WORK}/rtd.c -o ${WORK}/rtd_cpp_${build}.o)
endforeach()
endif()

# 4. clang: the mingw target with the GNU import libraries (mingw-w64's libraries, libgcc from
#    the gcc installation), and the MSVC target with lld-link and the .lib files, whose program
#    takes printf and _errno from msvcrt.dll through a .lib made here (no MSVC run-time on this
#    machine). lld-link's default /safeseh holds: the .lib's members are import objects.
if(PART STREQUAL "clang")
execute_process(COMMAND ${CC} -print-libgcc-file-name OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(libgcc_dir "${libgcc}" DIRECTORY)
set(consumer_entries ${entries})
file(WRITE ${WORK}/msvcrt.def "LIBRARY msvcrt.dll\nEXPORTS\n  printf\n  _errno\n")
run(${LLVM_DLLTOOL} -m i386 -d ${WORK}/msvcrt.def -l ${WORK}/msvcrt.lib)
foreach(build IN LISTS BUILDS)
  run(pkg-config --cflags --libs ${build})
  string(STRIP "${run_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(exe ${WORK}/clang_mingw_${build}.exe)
  run(${CLANG} --target=i686-w64-mingw32 -std=c11 -Wall -Wextra -Werror -msse2 -mfpmath=sse
      -I${SOURCE_DIR}/examples/consumer ${SOURCE_DIR}/examples/consumer/consumer.c -o ${exe} -L${libgcc_dir} ${flags})
  check_run(${exe} ${build})
  check_imports(${exe} ${build})

  string(TOUPPER ${build} upper)
  set(entries sqrt strtod IF@CDSQRT IF@C16Mul)
  set(exe ${WORK}/clang_msvc_${build}.exe)
  run(${CLANG} --target=i686-pc-windows-msvc -Wall -Wextra -Werror -fno-builtin -msse2 -mfpmath=sse
      -I${prefix}/include -DNUMLIB_BUILD=NUMLIB_${upper} -c ${SOURCE_DIR}/tests/sdk/msvc_target.c
      -o ${WORK}/msvc_target_${build}.obj)
  # the build's companion, as its .pc file names it
  list(GET flags -1 companion)
  string(REGEX MATCH "lib([A-Za-z0-9_]+)\\.dll\\.a$" companion "${companion}")
  set(companion ${CMAKE_MATCH_1})
  run(${LLD_LINK} /nologo /entry:main /subsystem:console /nodefaultlib ${WORK}/msvc_target_${build}.obj
      ${prefix}/lib/${build}.lib ${prefix}/lib/${companion}.lib ${WORK}/msvcrt.lib /out:${exe})
  check_run(${exe} ${build})
  check_imports(${exe} ${build})
  set(entries ${consumer_entries})
endforeach()
# numfpu_stack's long double entries: an 80-bit long double (the mingw target) calls them; an
# 8-byte one (the MSVC target) is refused at compile time instead of passing the wrong bytes.
file(WRITE ${WORK}/x87.c "#include <numlib/numlib.h>\nlong double root(void) { return IF_DSQRT(4.0L); }\n")
run(${CLANG} --target=i686-w64-mingw32 -Wall -Werror -I${prefix}/include -DNUMLIB_BUILD=NUMLIB_NUMFPU_STACK
    -c ${WORK}/x87.c -o ${WORK}/x87_mingw.o)
execute_process(COMMAND ${CLANG} --target=i686-pc-windows-msvc -I${prefix}/include -DNUMLIB_BUILD=NUMLIB_NUMFPU_STACK
                        -c ${WORK}/x87.c -o ${WORK}/x87_msvc.obj RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(rc EQUAL 0 OR NOT err MATCHES "'IF_DSQRT' is unavailable: numfpu_stack's long double entries need an 80-bit long double")
  fail("IF_DSQRT with an 8-byte long double (status ${rc}): ${err}")
endif()
endif()

# 5. Fortran: the installed module, compiled for each build, and the alias import library: the
#    IF@ entries are imported under their own names.
function(check_fortran exe build)
  execute_process(COMMAND ${wine} ${exe} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${build}: 0 failures")
    string(APPEND failures "${exe} (status ${rc}):\n${out}${err}\n")
  endif()
  check_imports(${exe} ${build}) # appends to this scope's failures
  set(failures "${failures}" PARENT_SCOPE)
endfunction()
if(PART STREQUAL "fortran")
set(entries IF@CDSQRT IF@C16Mul IF@CDABS)
foreach(build IN LISTS BUILDS)
  string(TOUPPER ${build} upper)
  set(dir ${WORK}/fortran_${build})
  file(MAKE_DIRECTORY ${dir})
  run(${FC} -cpp -DNUMLIB_BUILD=NUMLIB_${upper} -J${dir} -c ${prefix}/include/numlib/numlib.F90 -o ${dir}/numlib.o)
  run(pkg-config --libs ${build})
  string(STRIP "${run_output}" libs)
  separate_arguments(libs UNIX_COMMAND "${libs}")
  set(exe ${dir}/fortran_${build}.exe)
  run(${FC} -cpp -DNUMLIB_BUILD=NUMLIB_${upper} -Wall -I${dir} ${SOURCE_DIR}/tests/sdk/fortran/fortran.F90 ${dir}/numlib.o
      -static -o ${exe} ${prefix}/lib/lib${build}_fortran.dll.a ${libs})
  check_fortran(${exe} ${build})
endforeach()
# The same program as a CMake project: numlib::<build>_fortran and numlib_FORTRAN_MODULE.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/sdk/fortran -B ${WORK}/fortran-cmake
    -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/toolchain-mingw-i686.cmake -DCMAKE_Fortran_COMPILER=${FC}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK}/fortran-cmake)
foreach(build IN LISTS BUILDS)
  check_fortran(${WORK}/fortran-cmake/fortran_${build}.exe ${build})
endforeach()
endif()

# 6. The zip unpacks to the install tree.
if(PART STREQUAL "install")
run(cpack -G ZIP --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK}/package)
set(zip ${WORK}/package/numlib-${VERSION}-win32.zip)
if(NOT EXISTS ${zip})
  fail("cpack made no ${zip}")
else()
  file(MAKE_DIRECTORY ${WORK}/unzipped)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${WORK}/unzipped)
  file(GLOB_RECURSE zipped RELATIVE ${WORK}/unzipped/numlib-${VERSION}-win32 ${WORK}/unzipped/numlib-${VERSION}-win32/*)
  file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
  list(SORT zipped)
  list(SORT installed)
  if(NOT zipped STREQUAL installed OR installed STREQUAL "")
    fail("the zip holds [${zipped}]\nthe install tree [${installed}]")
  endif()
  foreach(f IN LISTS installed)
    file(SHA256 ${prefix}/${f} a)
    file(SHA256 ${WORK}/unzipped/numlib-${VERSION}-win32/${f} b)
    if(NOT a STREQUAL b)
      fail("${f} differs between the zip and the install tree")
    endif()
  endforeach()
  list(LENGTH installed n)
  message(STATUS "the zip unpacks to the install tree's ${n} files")
endif()
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "SDK ${PART}: checked")
