# inkw_add_exports(TARGET DEFFILE): gives a library the export ordinals of a module-definition file
#   EXPORTS
#     Name @5 [PRIVATE]
# The names stay exported as they are (INKW_EXPORT); the generated source adds the table of
# ordinals that GetProcAddress reads when it is asked by number. Each line must carry an ordinal.
function(inkw_add_exports target def)
  get_filename_component(def_abs ${def} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def_abs})
  file(STRINGS ${def_abs} lines)
  set(rows "")
  set(in_exports FALSE)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^;")
      continue()
    endif()
    if(line MATCHES "^EXPORTS$")
      set(in_exports TRUE)
      continue()
    endif()
    if(NOT in_exports)
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+@([0-9]+)([ \t]+PRIVATE)?$")
      message(FATAL_ERROR "${def}: an export line needs a name and an ordinal: '${line}'")
    endif()
    string(APPEND rows "    {${CMAKE_MATCH_2}, \"${CMAKE_MATCH_1}\"},\n")
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_ordinals.cpp)
  file(CONFIGURE OUTPUT ${out} CONTENT
"// Generated from ${def}: the export ordinals of ${target}.
struct InkwExportOrdinal { unsigned short ordinal; const char* name; };
extern \"C\" __attribute__((visibility(\"default\"))) const InkwExportOrdinal InkwExportOrdinals[] = {
${rows}    {0, nullptr},
};
")
  target_sources(${target} PRIVATE ${out})
endfunction()
