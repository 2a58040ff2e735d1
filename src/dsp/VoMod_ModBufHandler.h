#pragma once

/** Marks the stages that read the main engine's modulation rows (the filter-mode
    engines and the amp/pan stage). It holds nothing itself. */
class VoMod_ModBufHandler
{
public:
    VoMod_ModBufHandler() = default;
    ~VoMod_ModBufHandler() = default;
};
