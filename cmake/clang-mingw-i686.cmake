# Builds the same 32-bit Windows programs with Clang and LLVM's linker, against the very
# runtime the GCC build uses: the MinGW-w64 headers and libraries, and GCC's libstdc++ of the
# posix thread model. A second compiler catches what only GCC accepts, and LLVM's resource
# compiler, written to rc.exe's grammar, what only windres accepts. The programs are built,
# never run (the tests run from the GCC builds), so there is no emulator here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER   clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET   i686-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET i686-w64-mingw32)

# Clang 14 looks for GCC's files in lib/gcc/i686-w64-mingw32/VERSION and passes over Debian's
# "12-posix", which is no version number to it: it would then find no libstdc++, and reach
# into the build machine's own /usr/include. So the sysroot is the MinGW-w64 tree alone, and
# the posix GCC names its own folder.
execute_process(COMMAND i686-w64-mingw32-gcc-posix -print-libgcc-file-name
                OUTPUT_VARIABLE vesk_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE vesk_gcc_failed)
if(vesk_gcc_failed OR NOT EXISTS "${vesk_libgcc}")
    message(FATAL_ERROR "clang-mingw-i686: i686-w64-mingw32-gcc-posix names no libgcc")
endif()
get_filename_component(vesk_gcc_dir "${vesk_libgcc}" DIRECTORY)
set(vesk_libstdcxx ${vesk_gcc_dir}/include/c++)

set(CMAKE_SYSROOT /usr/i686-w64-mingw32)
# Not in the flags, which a -DCMAKE_CXX_FLAGS on the command line would replace.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    ${vesk_libstdcxx} ${vesk_libstdcxx}/i686-w64-mingw32 ${vesk_libstdcxx}/backward)
# -B finds GCC's crtbegin.o and crtend.o, which register the unwind tables that exceptions
# need in a 32-bit image; -L finds libstdc++ and libgcc. libstdc++ of the posix model calls
# winpthreads, which GCC always links and Clang only with -pthread.
set(vesk_link_flags "-fuse-ld=lld -B${vesk_gcc_dir} -L${vesk_gcc_dir} -pthread")
set(CMAKE_EXE_LINKER_FLAGS_INIT    ${vesk_link_flags})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${vesk_link_flags})
set(CMAKE_MODULE_LINKER_FLAGS_INIT ${vesk_link_flags})

# llvm-windres lies beside the real clang, off the PATH, and preprocesses with that clang.
execute_process(COMMAND clang -print-prog-name=llvm-windres
                OUTPUT_VARIABLE CMAKE_RC_COMPILER OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${CMAKE_RC_COMPILER}")
    message(FATAL_ERROR "clang-mingw-i686: no llvm-windres beside clang (Debian's llvm package)")
endif()
set(CMAKE_RC_FLAGS_INIT --target=i686-w64-mingw32)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
