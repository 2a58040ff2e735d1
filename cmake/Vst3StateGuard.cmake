# The framework's VST3 wrapper reads a host's state through lengths it takes from the data
# unchecked, so a damaged project crashes the module before the plug-in's own reader runs.
# The VST3 module is therefore built from a copy of the wrapper, made in the build tree at
# configure time, whose state reader asks VoVst3StateGuard first and keeps the current state
# when it refuses. Debian's file stays untouched and nothing of it enters the source tree.
function(vo_guard_vst3_state_loading plugin_target)
    get_target_property(modules_dir juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client_dir "${modules_dir}/juce_audio_plugin_client")
    set(wrapper_unit "${client_dir}/juce_audio_plugin_client_VST3.cpp")
    set(wrapper "${client_dir}/VST3/juce_VST3_Wrapper.cpp")
    set(copy "${CMAKE_CURRENT_BINARY_DIR}/vst3_wrapper/juce_VST3_Wrapper.cpp")

    file(READ "${wrapper}" text)
    set(reader "    void loadStateData (const void* data, int size)\n    {\n")
    string(FIND "${text}" "${reader}" first)
    string(FIND "${text}" "${reader}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "The VST3 wrapper's state reader (loadStateData) is not where the state "
                            "guard expects it in ${wrapper}: check the guard against this JUCE version")
    endif()

    string(REPLACE "${reader}"
        "${reader}        if (! ::VoVst3StateGuard::canLoad (data, size))\n            return;\n\n"
        text "${text}")
    file(WRITE "${copy}.new" "#include \"processor/VoVst3StateGuard.h\"\n${text}")
    # Rewritten only when it changes, so a reconfigure does not rebuild the module.
    configure_file("${copy}.new" "${copy}" COPYONLY)
    file(REMOVE "${copy}.new")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${wrapper}")

    # The copy takes the original's place in the VST3 module (the original unit only
    # includes the wrapper; the VST2 module compiled it to nothing). The copy's relative
    # includes resolve against the original's folder.
    set_source_files_properties("${wrapper_unit}" PROPERTIES HEADER_FILE_ONLY TRUE)
    target_sources(${plugin_target}_VST3 PRIVATE "${copy}")
    set_source_files_properties("${copy}" PROPERTIES INCLUDE_DIRECTORIES "${client_dir}/VST3")
endfunction()
