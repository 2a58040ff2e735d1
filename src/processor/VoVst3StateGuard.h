#pragma once

/** Whether the framework's VST3 wrapper can load a component state without reading
    outside it.

    The wrapper reads whatever a host hands its setState through the framings it writes
    and those of older projects: a "VstW" header, a VST2 bank ("CcnK") whose last header
    field is the chunk's size, a whole VST3 preset file (its chunk list and "Comp"
    entries), and at the end of the chunk the framework's own trailer, a 64-bit private
    data length before "JUCEPrivateData". It takes every one of those lengths and offsets
    from the data unchecked. This follows the same path through the same fields and says
    whether each of them stays inside the data. The module's build puts it in front of the
    wrapper's reader: when this says no, the state stays as it was and the host's setState
    is answered kResultFalse.

    The plug-in's own chunk, inside all that, is its own reader's to check. */
namespace VoVst3StateGuard
{
    bool canLoad (const void* data, int size) noexcept;
}
