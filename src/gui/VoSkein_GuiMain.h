#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoColorChangeButton.h"
#include "gui/VoPluginMenuPanel.h"
#include "gui/VoSkein_GuiCommon.h"

/** The editor's single content component: the dark background, the title texts, the
    separators of the lower strip and the information icon of the tooltip line; it owns
    and places the section panels, the menu bar and the colour button.

    It holds the interface's base colour: taken from the settings text when it is built,
    then following the colour button, and handed to every section panel. */
class VoSkein_GuiMain : public VoSkein_GuiCommon
{
public:
    /** baseColourText is the settings' base colour: hexadecimal ARGB, other characters
        skipped. */
    VoSkein_GuiMain (juce::AudioProcessorValueTreeState& state, juce::Slider::Listener* sliderListener,
                     juce::Button::Listener* buttonListener, const juce::Value& presetName,
                     const juce::String& baseColourText);
    ~VoSkein_GuiMain() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void calcLayout() override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value&) override;

    /** Hands a meter Value of one channel to the input (or output) panel, when it exists. */
    void setInputMeterValue (const juce::Value& value, int channel);
    void setOutputMeterValue (const juce::Value& value, int channel);

    /** The base colour as 8 lower-case hexadecimal digits, ARGB. */
    juce::String baseColourToString() const;

    /** "0x" followed by the text, read as hexadecimal with other characters skipped. */
    static juce::Colour parseBaseColour (const juce::String& text);

    VoPluginMenuPanel* getMenuBar() const noexcept { return menuBarPanel.get(); }
    VoColorChangeButton& getColourButton() noexcept { return colourButton; }
    const juce::Drawable* getInfoIcon() const noexcept { return infoIcon.get(); }

    struct Areas
    {
        juce::Rectangle<int> content, filter, title, menuBar, colourButton, lower,
                             randomizer, input, output, infoIcon;
    };

    Areas getAreas() const;
    const juce::Path& getSeparatorPath() const noexcept { return separatorPath; }

private:
    /** The section panels that exist, in the order they are recoloured. */
    std::vector<VoSkein_GuiCommon*> getSectionPanels() const;

    VoCLAF_ColorButton colourButtonLook;
    std::unique_ptr<VoSkein_GuiCommon> filterPanel;
    std::unique_ptr<VoSkein_GuiCommon> inputPanel;
    std::unique_ptr<VoSkein_GuiCommon> outputPanel;
    std::unique_ptr<VoSkein_GuiCommon> randomizerPanel;
    std::unique_ptr<VoPluginMenuPanel> menuBarPanel;
    VoColorChangeButton colourButton;
    juce::Value colourValue;
    std::unique_ptr<juce::Drawable> infoIcon;

    juce::Rectangle<int> contentArea, filterArea, titleArea, menuBarArea, colourButtonArea, lowerArea,
                         randomizerArea, inputArea, outputArea, infoIconArea;
    juce::Path separatorPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_GuiMain)
};
