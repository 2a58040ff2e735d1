/*
 * Fills the shared level-section panel with the input caption, level parameter, tooltip and lock
 * parameter, and adds the meter area to its layout.
 */
#include "gui/VoSkein_InputPanel.h"

VoSkein_InputPanel::VoSkein_InputPanel (juce::AudioProcessorValueTreeState& state)
    : VoSkein_LevelSectionPanel (state, { "Input", "in_lev", "Level  :  adjusts the input level", "in_lock" })
{
}

void VoSkein_InputPanel::calcLayout()
{
    layoutCaptionLockAndKnob ({ 0.013f, 0.72f, 0.035f, 0.11f });
    const auto W = localBounds.getWidth();
    // The meter starts at least 1 px right of the knob, with a gap of 9.5% of the width, and ends
    // at 94% of the width.
    meterArea = knobArea.withX (knobArea.getRight() + scaledGap (W, 0.095f)).withRight (scaled (W, 0.94f));
}

void VoSkein_InputPanel::resized()
{
    calcLayout();
    placeCommonChildren();
}
