# xdelta3's decoder (secondary compressors DJW, FGK and LZMA) and liblzma's decoder, from
# Debian's source packages that scripts/deps.sh fetches and builds under the build folder.
# The decoder's definitions are PUBLIC: they shape xd3_stream, so the library and the code
# that includes xdelta3.h are built with one set.
set(VORTANE_DEPS "${CMAKE_BINARY_DIR}/../deps" CACHE PATH "What scripts/deps.sh built")
set(XDELTA3_SOURCE "${VORTANE_DEPS}/src/xdelta3")
# xdelta3's own program for Windows (encoder and decoder, the same sources): the peer that
# benchmarks run beside the applier under Wine.
set(XDELTA3_WINDOWS_PROGRAM "${VORTANE_DEPS}/mingw/bin/xdelta3.exe")
if(NOT EXISTS "${XDELTA3_SOURCE}/xdelta3.c")
    message(FATAL_ERROR "No xdelta3 sources in ${VORTANE_DEPS}: run scripts/deps.sh")
endif()

# vortane_xdelta3(target lzma-prefix [compile options...]): a static library of the decoder
# linked to the static liblzma under lzma-prefix (include/, lib/liblzma.a).
function(vortane_xdelta3 name lzma)
    if(NOT EXISTS "${lzma}/lib/liblzma.a")
        message(FATAL_ERROR "No liblzma in ${lzma}: run scripts/deps.sh")
    endif()
    add_library(${name} STATIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../deps/vcdiff_decoder.c)
    target_include_directories(${name} SYSTEM PUBLIC ${XDELTA3_SOURCE} ${lzma}/include)
    target_compile_definitions(${name} PUBLIC
        XD3_USE_LARGEFILE64=1 XD3_DEBUG=0 XD3_ENCODER=0 XD3_MAIN=0 REGRESSION_TEST=0 SHELL_TESTS=0
        SECONDARY_DJW=1 SECONDARY_FGK=1 SECONDARY_LZMA=1 LZMA_API_STATIC
        SIZEOF_SIZE_T=${CMAKE_SIZEOF_VOID_P} SIZEOF_UNSIGNED_LONG_LONG=8)
    # Their code, their warnings.
    target_compile_options(${name} PRIVATE -w ${ARGN})
    target_link_libraries(${name} PUBLIC ${lzma}/lib/liblzma.a)
endfunction()

# vortane_xdelta_fixtures(target prefix): the xdelta tests' patches, made by Debian's xdelta3
# program when the build runs, into the build folder; the target finds them at
# VORTANE_XDELTA_FIXTURES, the folder's path with prefix before it (a drive under Wine).
find_program(XDELTA3_PROGRAM xdelta3 REQUIRED)
find_program(PYTHON3_PROGRAM python3 REQUIRED)
set(XDELTA_FIXTURES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../tests/support/make_xdelta_fixtures.py)
function(vortane_xdelta_fixtures target prefix)
    set(dir ${CMAKE_BINARY_DIR}/xdelta-fixtures)
    if(NOT TARGET xdelta_fixtures)
        add_custom_command(OUTPUT ${dir}/made
            COMMAND ${PYTHON3_PROGRAM} ${XDELTA_FIXTURES_SCRIPT} ${dir} ${XDELTA3_PROGRAM}
            COMMAND ${CMAKE_COMMAND} -E touch ${dir}/made
            DEPENDS ${XDELTA_FIXTURES_SCRIPT} VERBATIM)
        add_custom_target(xdelta_fixtures DEPENDS ${dir}/made)
    endif()
    add_dependencies(${target} xdelta_fixtures)
    target_compile_definitions(${target} PRIVATE VORTANE_XDELTA_FIXTURES="${prefix}${dir}")
endfunction()
