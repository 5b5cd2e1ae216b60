# inkw_add_resources(TARGET RCFILE): compiles a UTF-8 resource script with llvm-rc into a .res
# file and links it into TARGET. The module registers its resources with the platform when it is
# loaded (a static initialiser), so FindResourceA and friends answer for that module's handle.
# MENUEX needs llvm-rc 17 or later; Debian 12 has it as llvm-rc-19 beside the default llvm-rc 14.
find_program(INKW_LLVM_RC_EX NAMES llvm-rc-19 llvm-rc-18 llvm-rc-17 llvm-rc REQUIRED)
set(INKW_LLVM_RC ${INKW_LLVM_RC_EX})
find_program(INKW_CLANG NAMES clang clang-14 clang-15)

set(INKW_RES_TEMPLATE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(inkw_add_resources target rcfile)
  get_filename_component(rc_abs ${rcfile} ABSOLUTE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  get_filename_component(rc_name ${rc_abs} NAME_WE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.res.d)
  set(res ${out_dir}/${rc_name}.res)
  file(MAKE_DIRECTORY ${out_dir})
  # llvm-rc reads an argument that starts with a slash as an option, so the script's path comes
  # after "--" (a checkout under /check or /c... would otherwise be taken for flags).
  # llvm-rc preprocesses with clang found on PATH; make sure it finds the same one we found.
  set(rc_env)
  if(INKW_CLANG)
    get_filename_component(clang_dir ${INKW_CLANG} DIRECTORY)
    set(rc_env ${CMAKE_COMMAND} -E env "PATH=${clang_dir}:$ENV{PATH}")
  endif()
  file(GLOB_RECURSE rc_deps CONFIGURE_DEPENDS ${rc_dir}/*.h ${rc_dir}/*.rc ${rc_dir}/res/*)
  # Generated files the script carries (type libraries from inkw_add_typelib) are found through
  # the include folders the target names in INKW_RC_INCLUDE_DIRS.
  set(gen_dirs "$<TARGET_PROPERTY:${target},INKW_RC_INCLUDE_DIRS>")
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${rc_env} ${INKW_LLVM_RC} /C 65001 /L 0x411 /I ${rc_dir} /I ${CMAKE_SOURCE_DIR}/platform/include
            "$<$<BOOL:${gen_dirs}>:/I;$<JOIN:${gen_dirs},;/I;>>"
            /FO ${res} -- ${rc_abs}
    DEPENDS ${rc_abs} ${rc_deps} "$<TARGET_PROPERTY:${target},INKW_RC_DEPENDS>"
    WORKING_DIRECTORY ${rc_dir}
    COMMENT "Compiling resources ${rcfile} for ${target}"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  set(asm ${out_dir}/${rc_name}_res.S)
  set(reg ${out_dir}/${rc_name}_res.cpp)
  configure_file(${INKW_RES_TEMPLATE_DIR}/res_blob.S.in ${asm} @ONLY)
  configure_file(${INKW_RES_TEMPLATE_DIR}/res_register.cpp.in ${reg} @ONLY)
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${res})
  target_sources(${target} PRIVATE ${asm} ${reg})
endfunction()
