# Builds, inside the build tree, the folder that juce_set_vst2_sdk_path expects:
# <dir>/pluginterfaces/vst2.x/{aeffect.h,aeffectx.h,fst.h,vstfxstore.h}
# from Debian's fst headers. Nothing of fst is kept in the source tree.
function(vo_make_vst2_sdk_folder out_var)
    set(fst_dir "/usr/include/pluginterfaces/fst")
    if(NOT EXISTS "${fst_dir}/fst.h")
        message(FATAL_ERROR "fst headers not found in ${fst_dir}: install the fst-dev package")
    endif()

    set(sdk_dir "${CMAKE_BINARY_DIR}/vst2sdk")
    set(dest "${sdk_dir}/pluginterfaces/vst2.x")
    file(MAKE_DIRECTORY "${dest}")

    foreach(header aeffect.h aeffectx.h)
        configure_file("${fst_dir}/${header}" "${dest}/${header}" COPYONLY)
    endforeach()

    # The hosting code and the wrapper size speaker arrangements for eight entries; a
    # flexible array member there lets the hosting side write past its allocation.
    file(READ "${fst_dir}/fst.h" fst_text)
    string(REPLACE "t_fstSpeakerProperties speakers[];" "t_fstSpeakerProperties speakers[8];" fst_text "${fst_text}")
    file(WRITE "${dest}/fst.h.tmp" "${fst_text}")
    configure_file("${dest}/fst.h.tmp" "${dest}/fst.h" COPYONLY)

    configure_file("${CMAKE_SOURCE_DIR}/cmake/vst2/vstfxstore.h" "${dest}/vstfxstore.h" COPYONLY)

    set(${out_var} "${sdk_dir}" PARENT_SCOPE)
endfunction()
