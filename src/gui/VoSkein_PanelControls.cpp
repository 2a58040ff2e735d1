/*
 * Configures the filter panels' small controls one call each: adding them to the panel, setting
 * look, name, tooltip and colours. Each setup function ends by calling its matching colour
 * function, so a panel's updateColours can call the colour function alone with a new base colour.
 * Sync toggles send clicks to the panel as listener and carry syncToggleId so the panel can
 * recognise them; showRateForSync then swaps which rate control is visible.
 */
#include "gui/VoSkein_PanelControls.h"

#include "lookandfeel/VoCLAF_Base.h"

namespace VoSkein_PanelControls
{
    void setupRotary (VoSkein_GuiCommon& panel, juce::Slider& slider, juce::LookAndFeel& look,
                      const juce::String& name, const juce::String& tooltip, float startTurns, float endTurns)
    {
        panel.addAndMakeVisible (slider);
        slider.setName (name);
        slider.setTooltip (tooltip);
        slider.setLookAndFeel (&look);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // With no text box, the read-only flag and the 20 by 20 box size have no visible effect.
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        // Angles are turns times pi in radians; setupNumberBox's 1.3 and 2.7 give a 1.4 pi sweep,
        // the depth knobs' 1.05 and 2.95 give 1.9 pi.
        slider.setRotaryParameters (juce::MathConstants<float>::pi * startTurns,
                                    juce::MathConstants<float>::pi * endTurns, false);
        slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }

    void setupNumberBox (VoSkein_GuiCommon& panel, juce::Slider& box, juce::LookAndFeel& look,
                         const juce::String& name, const juce::String& tooltip)
    {
        setupRotary (panel, box, look, name, tooltip, 1.3f, 2.7f);
        colourNumberBox (box, panel.baseColour);
    }

    void colourNumberBox (juce::Slider& box, juce::Colour base)
    {
        // Background and outline have zero alpha, so the box shows only its text, tinted from the
        // base colour.
        box.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00161616));
        box.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00aaaaaa));
        box.setColour (juce::Slider::textBoxTextColourId, base.brighter (0.2f));
    }

    void setupComboBox (VoSkein_GuiCommon& panel, juce::ComboBox& combo, juce::LookAndFeel& look,
                        const juce::String& name, const juce::String& tooltip, juce::Colour base)
    {
        panel.addAndMakeVisible (combo);
        combo.setName (name);
        combo.setLookAndFeel (&look);
        combo.setEditableText (false);
        combo.setJustificationType (juce::Justification::centredLeft);
        // Read-only text plus wheel stepping means the list can change only by mouse, wheel or the
        // parameter.
        combo.setScrollWheelEnabled (true);
        combo.setTooltip (tooltip);
        colourComboBox (combo, base);
    }

    void colourComboBox (juce::ComboBox& combo, juce::Colour base)
    {
        // The combo's own background is fully transparent; only its grey outline and text show.
        combo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00202020));
        combo.setColour (juce::ComboBox::textColourId, base.brighter (0.2f));
        combo.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff606060));
    }

    void colourPopupMenus (juce::LookAndFeel& look, juce::Colour base)
    {
        // All four popup colours derive from base, so calling this again after a base change
        // restyles the menus.
        look.setColour (juce::PopupMenu::backgroundColourId, base.darker (0.6f).withAlpha (0.8f));
        look.setColour (juce::PopupMenu::textColourId, base.brighter (0.9f).withAlpha (0.7f));
        look.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xbb000000));
        look.setColour (juce::PopupMenu::highlightedBackgroundColourId, base.brighter (0.6f).withAlpha (0.8f));
    }

    void addWaveItems (juce::ComboBox& combo)
    {
        // Item ids start at 1 because a combo box id of 0 means nothing is selected.
        combo.addItemList ({ "Sin", "Tri", "Up", "Down", "Curve1", "Curve2", "Rect", "Random" }, 1);
    }

    void addSyncRateItems (juce::ComboBox& combo)
    {
        // Entries run from shortest to longest duration, and their position fixes which parameter
        // value each division stands for, so reordering changes what each value shows.
        combo.addItemList ({ "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D",
                             "1/8", "1/4T", "1/8D", "1/4", "1/2T", "1/4D", "1/2", "1/1T", "1/2D",
                             "1/1", "2/1T", "1/1D", "2/1", "4/1T", "2/1D", "4/1", "8/1", "16/1" }, 1);
    }

    void setupSyncToggle (VoSkein_GuiCommon& panel, juce::TextButton& toggle, juce::LookAndFeel& look,
                          juce::Colour base, float offAlpha)
    {
        panel.addAndMakeVisible (toggle);
        toggle.setButtonText ("Sync");
        toggle.addListener (&panel);
        toggle.setComponentID (syncToggleId);
        toggle.setLookAndFeel (&look);
        toggle.setClickingTogglesState (true);
        // 15 sets all four connected-edge flags: left, right, top and bottom.
        toggle.setConnectedEdges (15);
        colourSyncToggle (toggle, base, offAlpha);
    }

    void colourSyncToggle (juce::TextButton& toggle, juce::Colour base, float offAlpha)
    {
        // The on fill is fully transparent, so the on state shows only the brighter text, while
        // the off state shows a fill of alpha offAlpha.
        toggle.setColour (juce::TextButton::buttonOnColourId, base.brighter (0.1f).withAlpha (0.0f));
        toggle.setColour (juce::TextButton::textColourOnId, base.brighter (0.1f));
        toggle.setColour (juce::TextButton::buttonColourId, base.withAlpha (offAlpha));
        toggle.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff757575));
    }

    void showRateForSync (const juce::Button& toggle, juce::Component& rate, juce::Component& syncRate)
    {
        // Exactly one of the two rate controls is visible at a time.
        const auto syncOn = toggle.getToggleState();
        rate.setVisible (! syncOn);
        syncRate.setVisible (syncOn);
    }

    void paintCaptionCell (juce::Graphics& g, const VoSkein_CommonColor& palette,
                           juce::Rectangle<int> cell, const juce::String& text, float pointHeight)
    {
        // The cell is a translucent light tint of the base colour with text a shade darker than
        // the background.
        g.setColour (palette.baseColour.brighter (0.9f).withAlpha (0.41f));
        g.fillRect (cell);
        g.setColour (palette.backgroundColour.darker (0.1f));
        g.setFont (VoCLAF_Base::fontWithPointHeight ("Bold", true, pointHeight));
        // Text stays on one line and may be squeezed down to 0.3 of its width before being
        // shortened.
        g.drawFittedText (text, cell, juce::Justification::centred, 1, 0.3f);
    }
}
