# vaz_wide_vector_sources(<file> ...): sources with 32- or 64-byte vector code.
# mingw-w64 g++ spills such vectors with aligned moves to a stack kept only
# 16-byte aligned; the assembler turns them into unaligned moves.
function(vaz_wide_vector_sources)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES COMPILE_OPTIONS "-Wa,-muse-unaligned-vector-move")
endfunction()
