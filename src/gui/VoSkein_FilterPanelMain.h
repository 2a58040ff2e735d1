#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoSkein_EqPanel.h"
#include "gui/VoSkein_FilterModeButton.h"
#include "gui/VoSkein_GuiCommon.h"
#include "gui/VoSkein_LevelPanPanel.h"
#include "lookandfeel/VoSkein_CLAF_NumbBoxSlider.h"

/** The filter section: the filter-mode selector over the dry/wet box, the panel of the
    selected filter mode, the amp/pan panel and the equaliser.

    Both mode panels live as long as this panel and stay bound while hidden; a 300 ms
    timer compares the selector with the panel shown and switches them through an
    asynchronous update. */
class VoSkein_FilterPanelMain : public VoSkein_GuiCommon
{
public:
    explicit VoSkein_FilterPanelMain (juce::AudioProcessorValueTreeState& state);
    ~VoSkein_FilterPanelMain() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void calcLayout() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    /** Index of the mode panel shown (0 SVF, 1 RESO). */
    int getCurrentMode() const noexcept { return currentMode; }

    /** Rectangles of the last calcLayout. */
    struct Layout
    {
        juce::Rectangle<int> modePanel, ampPan, eq, selector, dryWet, caption;
    };

    const Layout& getLayout() const noexcept { return layout; }

private:
    void showCurrentMode();

    // Looks first and the attachment last: members go in reverse order.
    VoSkein_CLAF_NumbBoxSlider numberBoxLook;
    juce::OwnedArray<VoSkein_GuiCommon> modePanels;
    VoSkein_FilterModeButton modeSelector;
    std::unique_ptr<VoSkein_LevelPanPanel> ampPanPanel;
    std::unique_ptr<VoSkein_EqPanel> eqPanel;
    juce::Slider dryWetKnob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> dryWetAttachment;
    int currentMode = 0;
    Layout layout;
    juce::Path dividerPath, bottomLinePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_FilterPanelMain)
};
