#pragma once

#include "gui/VoSkein_GuiCommon.h"

/** Set-ups and drawings that the filter section's panels share: number boxes, flat combo
    boxes with their popup colours, the LFO wave and sync-rate lists, the LFO sync toggle
    with the rate/sync-rate swap, and the captioned cells above small controls. */
namespace VoSkein_PanelControls
{
    /** A rotary slider drawn as a number box by `look`; its range comes from its attachment. */
    void setupNumberBox (VoSkein_GuiCommon& panel, juce::Slider& box, juce::LookAndFeel& look,
                         const juce::String& name, const juce::String& tooltip);
    void colourNumberBox (juce::Slider& box, juce::Colour base);

    /** A read-only combo box with left-aligned text that the mouse wheel steps. */
    void setupComboBox (VoSkein_GuiCommon& panel, juce::ComboBox& combo, juce::LookAndFeel& look,
                        const juce::String& name, const juce::String& tooltip, juce::Colour base);
    void colourComboBox (juce::ComboBox& combo, juce::Colour base);

    /** Colours of the popup menus the combo boxes of `look` open. */
    void colourPopupMenus (juce::LookAndFeel& look, juce::Colour base);

    /** The LFO waves, item id n for the parameter value n - 1. */
    void addWaveItems (juce::ComboBox& combo);

    /** The 27 tempo divisions, item id n for the parameter value n - 1. */
    void addSyncRateItems (juce::ComboBox& combo);

    /** Component ID of the LFO sync toggles; their panels react to no other button. */
    inline const char* const syncToggleId = "lfosync";

    /** The "Sync" toggle; `offAlpha` is the alpha of its off fill. */
    void setupSyncToggle (VoSkein_GuiCommon& panel, juce::TextButton& toggle, juce::LookAndFeel& look,
                          juce::Colour base, float offAlpha);
    void colourSyncToggle (juce::TextButton& toggle, juce::Colour base, float offAlpha);

    /** Shows the free rate while the toggle is off and the tempo division while it is on. */
    void showRateForSync (const juce::Button& toggle, juce::Component& rate, juce::Component& syncRate);

    /** A caption cell: a light plate with the text fitted on one line. */
    void paintCaptionCell (juce::Graphics& g, const VoSkein_CommonColor& palette,
                           juce::Rectangle<int> cell, const juce::String& text, float pointHeight);
}
