# The framework's VST3 wrapper reads a host's state through lengths it takes from the data
# unchecked, so a damaged project crashes the module before the plug-in's own reader runs.
# The VST3 module is therefore built from a copy of the wrapper, made in the build tree at
# configure time, in which both ways its setState reads a stream ask VoVst3StateGuard before
# the state is read; when the guard refuses, the current state stays and setState answers
# kResultFalse, whatever size the host's stream reports. After a load, setState brings the
# edit controller's copies of the values up to the processor's. Debian's file stays
# untouched and nothing of it enters the source tree.

# Puts `replacement` in the one place `anchor` stands in the text; fails the configure if
# it stands nowhere or more than once (another JUCE version).
function(_vo_replace_unique text_var anchor replacement)
    string(FIND "${${text_var}}" "${anchor}" first)
    string(FIND "${${text_var}}" "${anchor}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "The VST3 wrapper does not hold exactly one\n${anchor}\nwhere the "
                            "state guard goes: check the guard against this JUCE version")
    endif()
    string(REPLACE "${anchor}" "${replacement}" text "${${text_var}}")
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

function(_vo_insert_before_unique text_var anchor insertion)
    _vo_replace_unique(${text_var} "${anchor}" "${insertion}${anchor}")
    set(${text_var} "${${text_var}}" PARENT_SCOPE)
endfunction()

# One of the wrapper's two state loads, of `args` at `indent`: the guard goes in front of it,
# answering a refusal with `refusal`, and the edit controller is brought in step after it.
function(_vo_guard_state_load text_var indent args refusal)
    set(load "${indent}loadStateData (${args});\n")
    _vo_replace_unique(${text_var} "${load}${indent}return true;\n"
        "${indent}if (! ::VoVst3StateGuard::canLoad (${args}))\n${refusal}\n${load}${indent}voBringControllerInStep();\n${indent}return true;\n")
    set(${text_var} "${${text_var}}" PARENT_SCOPE)
endfunction()

function(vo_guard_vst3_state_loading plugin_target)
    get_target_property(modules_dir juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client_dir "${modules_dir}/juce_audio_plugin_client")
    set(wrapper_unit "${client_dir}/juce_audio_plugin_client_VST3.cpp")
    set(wrapper "${client_dir}/VST3/juce_VST3_Wrapper.cpp")
    set(copy "${CMAKE_CURRENT_BINARY_DIR}/vst3_wrapper/juce_VST3_Wrapper.cpp")

    file(READ "${wrapper}" text)
    string(REPLACE "\r\n" "\n" text "${text}")

    # A host's stream may report less than it holds; readFromMemoryStream then stops inside
    # the data, and readFromUnknownStream would read the rest as another state. A refusal in
    # the first is therefore remembered, and setState answers it without reading on.
    _vo_guard_state_load(text "            " "block.getData(), (int) block.getSize()"
        "            {\n                voStateRefused = true;\n                return false;\n            }\n")
    _vo_guard_state_load(text "        " "allData.getData(), (int) dataSize"
        "            return false;\n")
    _vo_insert_before_unique(text
        "            if (readFromUnknownStream (state))\n"
        "            if (std::exchange (voStateRefused, false))\n                return kResultFalse;\n\n")
    _vo_insert_before_unique(text "    bool readFromMemoryStream (IBStream* state)\n" [=[
    bool voStateRefused = false;

    // A host reads the values from the edit controller's copies, which a restore does not
    // reach: neither the wrapper nor the plug-in tells a host of its own restore as edits.
    // They are set to the processor's here, with no edit or gesture. The host is asked to
    // read them again only when one changed, as a host may answer with another setState.
    void voBringControllerInStep()
    {
        auto* controller = juceVST3EditController.get();

        if (controller == nullptr || comPluginInstance == nullptr)
            return;

        bool changed = false;

        for (auto vstParamId : comPluginInstance->getParamIDs())
        {
            if (auto* param = comPluginInstance->getParamForVSTParamID (vstParamId))
            {
                const auto value = (double) param->getValue();

                if (controller->getParamNormalized (vstParamId) != value)
                {
                    controller->setParamNormalized (vstParamId, value);
                    changed = true;
                }
            }
        }

        if (auto* handler = controller->getComponentHandler(); changed && handler != nullptr)
            handler->restartComponent (Vst::kParamValuesChanged);
    }

]=])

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
