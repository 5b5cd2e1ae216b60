# inkw_add_typelib(TARGET IDLFILE): compiles an IDL file with tools/mktypelib into NAME.tlb at
# build time and hands its folder to TARGET's resource script, which carries it as
#   1 TYPELIB "NAME.tlb"
# (inkw_add_resources passes the folder to llvm-rc as an include folder and rebuilds the
# resources when the image changes). OUTPUT_VARIABLE names a variable that receives the image's
# path, for tests that read the file itself.
function(inkw_add_typelib target idl)
  cmake_parse_arguments(TL "" "OUTPUT_VARIABLE" "" ${ARGN})
  get_filename_component(idl_abs ${idl} ABSOLUTE)
  get_filename_component(idl_name ${idl_abs} NAME_WE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.tlb.d)
  set(tlb ${out_dir}/${idl_name}.tlb)
  file(MAKE_DIRECTORY ${out_dir})
  add_custom_command(
    OUTPUT ${tlb}
    COMMAND mktypelib -o ${tlb} ${idl_abs}
    DEPENDS mktypelib ${idl_abs}
    COMMENT "Compiling type library ${idl} for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${tlb})
  set_property(TARGET ${target} APPEND PROPERTY INKW_RC_INCLUDE_DIRS ${out_dir})
  set_property(TARGET ${target} APPEND PROPERTY INKW_RC_DEPENDS ${tlb})
  if(TL_OUTPUT_VARIABLE)
    set(${TL_OUTPUT_VARIABLE} ${tlb} PARENT_SCOPE)
  endif()
endfunction()
