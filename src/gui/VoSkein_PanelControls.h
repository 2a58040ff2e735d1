#pragma once

#include <array>
#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoSkein_GuiCommon.h"
#include "gui/VoSkein_KnobUnitWithModPanel.h"

/** Set-ups and drawings that the filter section's panels share: number boxes, flat combo
    boxes with their popup colours, the LFO wave and sync-rate lists, the LFO sync toggle
    with the rate/sync-rate swap, and the captioned cells above small controls. */
namespace VoSkein_PanelControls
{
    /** A rotary slider dragged both ways, without text box, turning from startTurns x pi
        to endTurns x pi, with the up-down cursor; its look, name and tooltip. */
    void setupRotary (VoSkein_GuiCommon& panel, juce::Slider& slider, juce::LookAndFeel& look,
                      const juce::String& name, const juce::String& tooltip, float startTurns, float endTurns);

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

    /** One knob unit of a mode panel: its name, tooltip and kind, then its parameter and
        the two modulation-depth keys, which stay bound to nothing. */
    struct KnobUnitRow
    {
        const char* name;
        const char* tooltip;
        bool bipolar;
        const char* ids[3];
    };

    /** Creates a mode panel's knob units from its table, makes them visible children and
        binds each to the parameter of its row. */
    template <size_t N>
    void addKnobUnits (VoSkein_GuiCommon& panel, juce::AudioProcessorValueTreeState& state, const KnobUnitRow (&rows)[N],
                       juce::OwnedArray<VoSkein_KnobUnitWithModPanel>& units,
                       std::array<std::array<juce::String, 3>, N>& unitIds)
    {
        for (size_t i = 0; i < N; ++i)
            for (size_t k = 0; k < 3; ++k)
                unitIds[i][k] = rows[i].ids[k];

        for (const auto& row : rows)
            units.add (new VoSkein_KnobUnitWithModPanel (row.name, row.tooltip, row.bipolar));

        for (size_t i = 0; i < N; ++i)
        {
            panel.addAndMakeVisible (units[(int) i]);
            units[(int) i]->attachKnob (state, unitIds[i][0]);
        }
    }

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
