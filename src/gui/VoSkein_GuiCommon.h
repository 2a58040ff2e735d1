#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/VoSkein_CommonColor.h"

/** Base of every panel and compound control of the editor.

    Gives each panel its own palette, one way to change the base colour
    (setBaseColour, which always ends in updateColours), a layout hook with the panel's
    stored bounds, the standard knob set-up, and empty listener callbacks so that a panel
    overrides only the ones it uses. Message thread only; the base never starts its timer
    or triggers its asynchronous update itself.

    Layout: resized() calls calcLayout(), which stores the local bounds first and derives
    every child rectangle from W and H as int(float(W) * factor), then sets the bounds.
*/
class VoSkein_GuiCommon : public juce::Component,
                          public juce::AsyncUpdater,
                          public juce::Timer,
                          public juce::Slider::Listener,
                          public juce::Button::Listener,
                          public juce::ComboBox::Listener,
                          public juce::Value::Listener,
                          public VoSkein_CommonColor
{
public:
    VoSkein_GuiCommon() = default;
    ~VoSkein_GuiCommon() override = default;

    /** Stores the colour as baseColour and recolours (also when it is unchanged). */
    virtual void setBaseColour (juce::Colour colour);

    /** Recolours the children from baseColour and passes it on to child panels. */
    virtual void updateColours() {}

    /** Computes the child rectangles; overrides start with storeLocalBounds(). */
    virtual void calcLayout() {}

    /** Adds the knob as a visible child and gives it the standard rotary behaviour
        (drag both ways, no text box, 1.3 pi .. 2.7 pi, range 0..1) and colours. The
        look stays owned by the caller. */
    virtual void setupKnob (juce::Slider& knob, juce::LookAndFeel* look,
                            juce::String name, juce::String tooltip);

    void handleAsyncUpdate() override {}
    void timerCallback() override {}
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

    /** A slider that snaps to its centre, for knobs whose middle is the neutral value. */
    class SnapSlider_Center : public juce::Slider
    {
    public:
        using juce::Slider::Slider;

        /** Mouse values strictly between 0.47 and 0.53 (single-precision bounds) become 0.5. */
        double snapValue (double attemptedValue, juce::Slider::DragMode) override;
    };

    /** Truncated single-precision product, the unit of every layout length. */
    static int scaled (int length, float factor) noexcept
    {
        return static_cast<int> (static_cast<float> (length) * factor);
    }

    /** A gap of at least one pixel. */
    static int scaledGap (int length, float factor) noexcept
    {
        return juce::jmax (1, scaled (length, factor));
    }

protected:
    /** Refreshes localBounds and localBoundsF from the component's current size. */
    void storeLocalBounds();

    juce::Rectangle<int> localBounds;
    juce::Rectangle<float> localBoundsF;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_GuiCommon)
};
