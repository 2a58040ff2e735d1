#pragma once

/** Tempo-sync table of the LFOs: 27 note divisions from "1/64" (0) to "16/1" (26).

    Returns the rate in Hz of the division at the given tempo: one cycle per note length,
    times 1.5 for a triplet row and 0.67 for a dotted one. Any other division gives 0 Hz. */
float syncRateToHz (int division, float bpm) noexcept;

constexpr int numSyncDivisions = 27;
