# The framework's VST3 wrapper reads a host's state through lengths it takes from the data
# unchecked, so a damaged project crashes the module before the plug-in's own reader runs.
# The VST3 module is therefore built from a copy of the wrapper, made in the build tree at
# configure time, in which both ways its setState reads a stream ask VoVst3StateGuard before
# the state is read; when the guard refuses, the current state stays and setState answers
# kResultFalse. Debian's file stays untouched and nothing of it enters the source tree.

# Puts `insertion` before the one place `anchor` stands in the text; fails the configure if
# it stands nowhere or more than once (another JUCE version).
function(_vo_insert_before_unique text_var anchor insertion)
    string(FIND "${${text_var}}" "${anchor}" first)
    string(FIND "${${text_var}}" "${anchor}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "The VST3 wrapper does not hold exactly one\n${anchor}\nwhere the "
                            "state guard goes: check the guard against this JUCE version")
    endif()
    string(REPLACE "${anchor}" "${insertion}${anchor}" text "${${text_var}}")
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

function(vo_guard_vst3_state_loading plugin_target)
    get_target_property(modules_dir juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client_dir "${modules_dir}/juce_audio_plugin_client")
    set(wrapper_unit "${client_dir}/juce_audio_plugin_client_VST3.cpp")
    set(wrapper "${client_dir}/VST3/juce_VST3_Wrapper.cpp")
    set(copy "${CMAKE_CURRENT_BINARY_DIR}/vst3_wrapper/juce_VST3_Wrapper.cpp")

    file(READ "${wrapper}" text)
    string(REPLACE "\r\n" "\n" text "${text}")

    # readFromMemoryStream: a refusal sends setState on to readFromUnknownStream, which finds
    # the stream read to its end and answers kResultFalse.
    _vo_insert_before_unique(text
        "            loadStateData (block.getData(), (int) block.getSize());\n            return true;\n"
        "            if (! ::VoVst3StateGuard::canLoad (block.getData(), (int) block.getSize()))\n                return false;\n\n")
    _vo_insert_before_unique(text
        "        loadStateData (allData.getData(), (int) dataSize);\n        return true;\n"
        "        if (! ::VoVst3StateGuard::canLoad (allData.getData(), (int) dataSize))\n            return false;\n\n")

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
