# The SDK of the win32 build: version resources of the DLLs and archfront.exe, the install tree,
# the CMake package, the pkg-config files and the zip.
#
#   bin/                  numcall_stack.dll numcall_reg.dll numfpu_stack.dll archfront.exe numprobe.exe
#                         (component "companion": rtcore_stack.dll rtcore_reg.dll)
#   lib/                  the import libraries: lib<build>.dll.a (GNU), <build>.lib (MSVC-style),
#                         <build>.def, lib<build>_fortran.dll.a (C names of the IF@ entries);
#                         the companions' .dll.a, .lib and .def (component "companion")
#   include/numlib/       numlib.h abi.h companion.h numlib.F90
#   lib/cmake/numlib/     numlibConfig.cmake numlibConfigVersion.cmake
#   lib/pkgconfig/        numcall_stack.pc numcall_reg.pc numfpu_stack.pc
#   share/doc/numlib/     README.md LICENSE docs/ (with the plots) numprobe.md examples/
include(CMakePackageConfigHelpers)

set(NUMLIB_DESCRIPTION_numcall_stack "numlib numeric run-time, calls build (stack names)")
set(NUMLIB_DESCRIPTION_numcall_reg "numlib numeric run-time, calls build (register names)")
set(NUMLIB_DESCRIPTION_numfpu_stack "numlib numeric run-time, coprocessor build")
set(NUMLIB_DESCRIPTION_archfront "archfront: starts the object-library manager built for the processor")
set(NUMLIB_DESCRIPTION_rtcore_stack "numlib companion run-time stand-in (stack names)")
set(NUMLIB_DESCRIPTION_rtcore_reg "numlib companion run-time stand-in (register names)")

# The builds and their companions come from numlib/CMakeLists.txt's one list of them.
# Version resources.
set(NUMLIB_DESCRIPTION_numprobe "numprobe: calls one numlib export by name and shows what came back")
foreach(target ${NUMLIB_BUILDS} archfront numprobe ${NUMLIB_COMPANIONS})
  if(NOT TARGET ${target})
    continue()
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    set(NUMLIB_RC_TYPE VFT_APP)
    set(NUMLIB_RC_FILE ${target}.exe)
  else()
    set(NUMLIB_RC_TYPE VFT_DLL)
    set(NUMLIB_RC_FILE ${target}.dll)
  endif()
  set(NUMLIB_RC_NAME ${target})
  set(NUMLIB_RC_DESCRIPTION "${NUMLIB_DESCRIPTION_${target}}")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/package/version.rc.in ${CMAKE_BINARY_DIR}/version/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/version/${target}.rc)
endforeach()

# The import files of each build beyond the linker's lib<build>.dll.a, from the .def files the
# export table gives (numlib/sdk/): the MSVC-style <build>.lib for lld-link and link.exe, made by
# llvm-dlltool (short import members, which lld-link's /safeseh accepts; GNU dlltool's are not);
# and the alias import library lib<build>_fortran.dll.a, whose C names (IF_CDSQRT) import the IF@
# entries, made by the toolchain's dlltool (llvm-dlltool makes weak aliases of such names).
find_program(NUMLIB_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
find_program(NUMLIB_DLLTOOL NAMES i686-w64-mingw32-dlltool REQUIRED)
set(import_files)
foreach(lib IN LISTS NUMLIB_BUILDS)
  set(defs ${CMAKE_BINARY_DIR}/numlib/sdk)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/lib/${lib}.lib ${CMAKE_BINARY_DIR}/lib/lib${lib}_fortran.dll.a
    COMMAND ${NUMLIB_LLVM_DLLTOOL} -m i386 -d ${defs}/${lib}.def -D ${lib}.dll -l ${CMAKE_BINARY_DIR}/lib/${lib}.lib
    COMMAND ${NUMLIB_DLLTOOL} -d ${defs}/${lib}_fortran.def -D ${lib}.dll -l ${CMAKE_BINARY_DIR}/lib/lib${lib}_fortran.dll.a
    DEPENDS ${lib} ${defs}/${lib}.def ${defs}/${lib}_fortran.def
    COMMENT "Import libraries of ${lib} for MSVC-style linkers and for Fortran")
  list(APPEND import_files ${CMAKE_BINARY_DIR}/lib/${lib}.lib ${CMAKE_BINARY_DIR}/lib/lib${lib}_fortran.dll.a)
  install(FILES ${CMAKE_BINARY_DIR}/lib/${lib}.lib ${CMAKE_BINARY_DIR}/lib/lib${lib}_fortran.dll.a ${defs}/${lib}.def
          DESTINATION lib COMPONENT numlib)
endforeach()
# The companion stand-ins export through dllexport: their .def comes from the GNU import library.
foreach(lib IN LISTS NUMLIB_COMPANIONS)
  set(def ${CMAKE_BINARY_DIR}/lib/${lib}.def)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/lib/${lib}.lib ${def}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DIMPLIB=$<TARGET_LINKER_FILE:${lib}> -DDLL=${lib}.dll -DOUT=${def}
            -P ${CMAKE_SOURCE_DIR}/cmake/package/def-from-implib.cmake
    COMMAND ${NUMLIB_LLVM_DLLTOOL} -m i386 -d ${def} -D ${lib}.dll -l ${CMAKE_BINARY_DIR}/lib/${lib}.lib
    DEPENDS ${lib} ${CMAKE_SOURCE_DIR}/cmake/package/def-from-implib.cmake ${CMAKE_SOURCE_DIR}/cmake/package/import-def.cmake
    COMMENT "Import library of ${lib} for MSVC-style linkers")
  list(APPEND import_files ${CMAKE_BINARY_DIR}/lib/${lib}.lib)
  install(FILES ${CMAKE_BINARY_DIR}/lib/${lib}.lib ${def} DESTINATION lib COMPONENT companion)
endforeach()

# The module's interfaces: a calls build's and the coprocessor build's signatures.
foreach(lib IN LISTS NUMLIB_BUILDS)
  if(NOT DEFINED module_${NUMLIB_FLAVOUR_${lib}})
    set(module_${NUMLIB_FLAVOUR_${lib}} ${lib})
  endif()
endforeach()
set(fortran_module ${CMAKE_BINARY_DIR}/package/numlib.F90)
add_custom_command(OUTPUT ${fortran_module}
  COMMAND ${CMAKE_COMMAND} -DROWS=${NUMLIB_EXPORT_ROWS} -DCALLS=${module_calls} -DFPU=${module_fpu} -DOUT=${fortran_module}
          -P ${CMAKE_SOURCE_DIR}/cmake/package/fortran-module.cmake
  DEPENDS ${NUMLIB_EXPORT_ROWS} ${CMAKE_SOURCE_DIR}/cmake/package/fortran-module.cmake
  COMMENT "The Fortran module numlib.F90")
add_custom_target(numlib_sdk_files ALL DEPENDS ${import_files} ${fortran_module})
add_dependencies(numlib_sdk_files numlib_export_names)
install(FILES ${fortran_module} DESTINATION include/numlib COMPONENT numlib)

# The install tree.
install(TARGETS ${NUMLIB_BUILDS}
        RUNTIME DESTINATION bin COMPONENT numlib
        ARCHIVE DESTINATION lib COMPONENT numlib)
install(TARGETS archfront numprobe RUNTIME DESTINATION bin COMPONENT numlib)
install(TARGETS ${NUMLIB_COMPANIONS}
        RUNTIME DESTINATION bin COMPONENT companion
        ARCHIVE DESTINATION lib COMPONENT companion)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/numlib DESTINATION include COMPONENT numlib
        FILES_MATCHING PATTERN "*.h")

# The package's builds and companions, and each build's companion, as the package file lists them.
set(NUMLIB_PACKAGE_COMPANION_OF "")
foreach(build IN LISTS NUMLIB_BUILDS)
  string(APPEND NUMLIB_PACKAGE_COMPANION_OF "set(_numlib_companion_of_${build} ${NUMLIB_RTCORE_${build}})\n")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/numlibConfig.cmake.in
               ${CMAKE_BINARY_DIR}/package/numlibConfig.cmake @ONLY)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/numlibConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/numlibConfig.cmake ${CMAKE_BINARY_DIR}/package/numlibConfigVersion.cmake
        DESTINATION lib/cmake/numlib COMPONENT numlib)

foreach(NUMLIB_PC_BUILD IN LISTS NUMLIB_BUILDS)
  string(TOUPPER ${NUMLIB_PC_BUILD} NUMLIB_PC_UPPER)
  set(NUMLIB_PC_COMPANION ${NUMLIB_RTCORE_${NUMLIB_PC_BUILD}})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/package/numlib.pc.in ${CMAKE_BINARY_DIR}/package/${NUMLIB_PC_BUILD}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/package/${NUMLIB_PC_BUILD}.pc DESTINATION lib/pkgconfig COMPONENT numlib)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/numlib COMPONENT numlib)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION share/doc/numlib COMPONENT numlib
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
install(FILES ${CMAKE_SOURCE_DIR}/tools/numprobe/README.md DESTINATION share/doc/numlib RENAME numprobe.md
        COMPONENT numlib)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION share/doc/numlib/examples COMPONENT numlib
        PATTERN "CMakeLists.txt" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/examples/consumer/CMakeLists.txt DESTINATION share/doc/numlib/examples/consumer
        COMPONENT numlib)

# The zip: numlib-<version>-win32.zip, every component, unpacking to numlib-<version>-win32/
# with the install tree inside.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME numlib)
set(CPACK_PACKAGE_VENDOR "numlib maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME numlib-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
include(CPack)

# The version resources read back from the built files by the system's own reader, under Wine.
add_executable(numlib_version_info ${CMAKE_SOURCE_DIR}/tests/sdk/version_info.c)
target_link_libraries(numlib_version_info PRIVATE version)
target_link_options(numlib_version_info PRIVATE -static)
set(versioned)
foreach(target ${NUMLIB_BUILDS} archfront numprobe ${NUMLIB_COMPANIONS})
  list(APPEND versioned $<TARGET_FILE:${target}>)
endforeach()
add_test(NAME version_resources COMMAND numlib_version_info ${PROJECT_VERSION} ${versioned})

# The install tree, the consumer project built against it with CMake and pkg-config, run under
# Wine, its imports, and the zip.
# The other toolchains of the consumers (scripts/deps installs them).
find_program(NUMLIB_CLANG clang REQUIRED)
find_program(NUMLIB_LLD_LINK NAMES lld-link lld-link-14 REQUIRED)
find_program(NUMLIB_FORTRAN NAMES i686-w64-mingw32-gfortran-posix i686-w64-mingw32-gfortran REQUIRED)
foreach(part install cmake-Debug cmake-Release pkgconfig-O0 pkgconfig-O2 clang fortran)
  add_test(NAME sdk_${part}
           COMMAND ${CMAKE_COMMAND} -DPART=${part} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                   -DCLANG=${NUMLIB_CLANG} -DLLD_LINK=${NUMLIB_LLD_LINK} -DLLVM_DLLTOOL=${NUMLIB_LLVM_DLLTOOL}
                   -DFC=${NUMLIB_FORTRAN}
                   -DWORK=${CMAKE_BINARY_DIR}/sdk-check -DVERSION=${PROJECT_VERSION} -DCC=${CMAKE_C_COMPILER}
                   -DCXX=${CMAKE_CXX_COMPILER}
                   -DOBJDUMP=${CMAKE_OBJDUMP} -DNM=${CMAKE_NM} -DWINEPREFIX_DIR=${CMAKE_BINARY_DIR}/wineprefix
                   "-DBUILDS=${NUMLIB_BUILDS}" "-DCOMPANIONS=${NUMLIB_COMPANIONS}" -DROWS=${NUMLIB_EXPORT_ROWS}
                   -P ${CMAKE_SOURCE_DIR}/cmake/package/check-sdk.cmake)
  if(part STREQUAL "install")
    set_tests_properties(sdk_${part} PROPERTIES FIXTURES_SETUP numlib_sdk TIMEOUT 120)
  else()
    set_tests_properties(sdk_${part} PROPERTIES FIXTURES_REQUIRED numlib_sdk TIMEOUT 120)
  endif()
endforeach()
