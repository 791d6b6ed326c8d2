# Imported targets over the cross-built static dependencies in VAZ_DEPS.
function(vaz_import name)
  cmake_parse_arguments(I "" "" "LIBS;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(paths)
  foreach(l ${I_LIBS})
    list(APPEND paths ${VAZ_DEPS}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${VAZ_DEPS}/include
    INTERFACE_LINK_LIBRARIES "${paths};${I_DEPS}")
endfunction()

vaz_import(deps::zlib     LIBS z)
vaz_import(deps::sqlite   LIBS sqlite3)
vaz_import(deps::minizip  LIBS minizip DEPS deps::zlib)
# CMake links the shared zlib item once, where its first user wants it, which
# may be before minizip; the archive is named again after minizip.
set_property(TARGET deps::minizip APPEND PROPERTY INTERFACE_LINK_LIBRARIES "-Wl,${VAZ_DEPS}/lib/libz.a")
vaz_import(deps::mpg123   LIBS mpg123 DEPS shlwapi)
vaz_import(deps::amrnb    LIBS opencore-amrnb)
vaz_import(deps::squirrel LIBS squirrel sqstdlib)
vaz_import(deps::avutil   LIBS avutil DEPS bcrypt)
vaz_import(deps::swscale  LIBS swscale DEPS deps::avutil)
vaz_import(deps::postproc LIBS postproc DEPS deps::avutil)
vaz_import(deps::swresample LIBS swresample DEPS deps::avutil)
vaz_import(deps::avcodec  LIBS avcodec DEPS deps::swresample deps::avutil deps::amrnb deps::zlib ole32 user32)
vaz_import(deps::avformat LIBS avformat DEPS deps::avcodec ws2_32 secur32)
vaz_import(deps::avfilter LIBS avfilter DEPS deps::swscale deps::postproc deps::avformat)
# Squirrel is built with 64-bit integers; its users must see the same types.
set_property(TARGET deps::squirrel APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS _SQ64)
