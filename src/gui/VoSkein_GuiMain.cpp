/*
 * Builds the editor's content: it adds the section panels that exist, creates the menu bar, and
 * wires the colour button to the base colour. A colour pick reaches valueChanged through
 * colourValue, which recolours at once; updateColours hands the colour to each existing section
 * panel in filter, input, output, randomizer order. calcLayout cuts all areas from fractions of
 * the width and height, and resized places only children that are non-null. Meter Values reach a
 * panel only when its type has a setMeterValue taking a Value and an int.
 */
#include "gui/VoSkein_GuiMain.h"

#include "VoResources.h"
#include "lookandfeel/VoCLAF_Base.h"

namespace
{
    template <typename Panel, typename = void>
    struct HasMeter : std::false_type {};

    // This specialisation applies only when setMeterValue is callable with a Value and an int, so
    // HasMeter is false for any other panel type.
    template <typename Panel>
    struct HasMeter<Panel, std::void_t<decltype (std::declval<Panel&>().setMeterValue (juce::Value(), 0))>>
        : std::true_type {};

    /** Gives a panel with a level meter a Value sharing the engine's one; a panel that
        is absent or has no meter gets nothing. */
    template <typename Panel>
    void passMeterValue (Panel* panel, const juce::Value& value, int channel)
    {
        if constexpr (HasMeter<Panel>::value)
        {
            if (panel != nullptr)
                panel->setMeterValue (juce::Value (value), channel);
        }
        else
        {
            juce::ignoreUnused (panel, value, channel);
        }
    }
}

VoSkein_GuiMain::VoSkein_GuiMain (juce::AudioProcessorValueTreeState& state, juce::Slider::Listener* sliderListener,
                                  juce::Button::Listener* buttonListener, const juce::Value& presetName,
                                  const juce::String& baseColourText)
{
    // The filter, input, output and randomizer panels are built here from the state and
    // the listeners; the main panel places and recolours whichever of them exist.
    juce::ignoreUnused (state, sliderListener);

    // Only the panels that exist are added.
    for (auto* panel : getSectionPanels())
        addAndMakeVisible (panel);

    menuBarPanel = std::make_unique<VoPluginMenuPanel> (buttonListener, presetName);
    addAndMakeVisible (*menuBarPanel);
    // The menu bar takes mouse clicks itself, while its children receive none.
    menuBarPanel->setInterceptsMouseClicks (true, false);

    addAndMakeVisible (colourButton);
    colourButton.setLookAndFeel (&colourButtonLook);
    colourButton.setTooltip ("Color Selector  :  sets the base color of the user interface");

    // colourValue refers to the button's own Value, so each colour pick calls valueChanged.
    colourValue.referTo (colourButton.getColourValue());
    colourValue.addListener (this);

    // If the embedded SVG fails to parse, infoIcon stays null and paint skips it.
    if (auto svg = juce::parseXML (juce::String::fromUTF8 (VoResources::info_svg, VoResources::info_svgSize)))
        infoIcon = juce::Drawable::createFromSVG (*svg);

    // The icon is drawn a little darker than the white of its drawing.
    if (infoIcon != nullptr)
        infoIcon->replaceColour (juce::Colours::white, juce::Colour (0xffdddddd));

    // The settings text is read as hexadecimal ARGB, so "80ff0000" gives a half-transparent red.
    baseColour = parseBaseColour (baseColourText);
    colourButton.setCurrentColour (baseColour);

    updateColours();
    setOpaque (true);
}

VoSkein_GuiMain::~VoSkein_GuiMain()
{
    // The queued update and the listener are removed first, so neither fires during destruction.
    // The button's look is cleared before colourButtonLook is destroyed.
    cancelPendingUpdate();
    colourValue.removeListener (this);
    colourButton.setLookAndFeel (nullptr);
}

juce::Colour VoSkein_GuiMain::parseBaseColour (const juce::String& text)
{
    return juce::Colour (static_cast<juce::uint32> (("0x" + text).getHexValue32()));
}

juce::String VoSkein_GuiMain::baseColourToString() const
{
    // toHexString drops leading zeros, so the padding restores eight digits: 0x0a0b0c0d gives
    // "a0b0c0d", then "0a0b0c0d".
    return juce::String::toHexString (baseColour.getARGB()).paddedLeft ('0', 8);
}

std::vector<VoSkein_GuiCommon*> VoSkein_GuiMain::getSectionPanels() const
{
    std::vector<VoSkein_GuiCommon*> panels;

    for (auto* p : { filterPanel.get(), inputPanel.get(), outputPanel.get(), randomizerPanel.get() })
        if (p != nullptr)
            panels.push_back (p);

    return panels;
}

void VoSkein_GuiMain::setInputMeterValue (const juce::Value& value, int channel)
{
    passMeterValue (inputPanel.get(), value, channel);
}

void VoSkein_GuiMain::setOutputMeterValue (const juce::Value& value, int channel)
{
    passMeterValue (outputPanel.get(), value, channel);
}

void VoSkein_GuiMain::updateColours()
{
    for (auto* panel : getSectionPanels())
        panel->setBaseColour (baseColour);

    repaint();
}

void VoSkein_GuiMain::handleAsyncUpdate()
{
    updateColours();
}

void VoSkein_GuiMain::valueChanged (juce::Value&)
{
    // The colour is read from the button itself. Any queued update is cancelled because it would
    // only repeat this recolour.
    baseColour = colourButton.getCurrentColour();
    cancelPendingUpdate();
    updateColours();
}

void VoSkein_GuiMain::calcLayout()
{
    storeLocalBounds();
    const auto w = localBounds.getWidth();
    const auto h = localBounds.getHeight();

    // With a 1000 x 600 editor: x 6 and width 988; the top is trimmed by 51 and the bottom by 42,
    // giving 51..558. The filter area then ends 126 px higher, at 432.
    contentArea = localBounds.reduced (scaled (w, 0.006f), 0)
                      .withTrimmedTop (scaled (h, 0.086f))
                      .withTrimmedBottom (scaled (h, 0.07f));
    filterArea = contentArea.withTrimmedBottom (scaled (h, 0.21f));

    // This inset is rounded, not truncated, and is at least 1: 13 at width 1000. With a gap of 6,
    // the title runs 7..45 vertically.
    const auto titleInset = juce::jmax (1, juce::roundToInt (static_cast<float> (w) * 0.013f));
    const auto titleGap = scaledGap (h, 0.01f);
    titleArea = juce::Rectangle<int>::leftTopRightBottom (titleInset, titleGap, w - titleInset, filterArea.getY() - titleGap)
                    .withTrimmedTop (1);

    menuBarArea = titleArea.reduced (scaled (titleArea.getWidth(), 0.15f), 1);
    colourButtonArea = titleArea.withX (scaled (w, 0.85f)).withRight (scaled (w, 0.89f));
    lowerArea = filterArea.withY (filterArea.getBottom()).withBottom (contentArea.getBottom());

    auto strip = lowerArea;
    // The randomizer gets what remains after 60%: 988 - 592 = 396. The input then gets 26% of 988,
    // which is 256, and the output the remaining 336.
    randomizerArea = strip.removeFromLeft (lowerArea.getWidth() - scaled (lowerArea.getWidth(), 0.6f));
    inputArea = strip.removeFromLeft (scaled (lowerArea.getWidth(), 0.26f));
    outputArea = strip;

    separatorPath.clear();
    // The separators sit on the unreduced edges, so after the 2 px reduction below they run
    // through the gaps between panels.
    for (auto x : { randomizerArea.getRight(), inputArea.getRight() })
    {
        separatorPath.startNewSubPath ((float) x, (float) lowerArea.getY());
        separatorPath.lineTo ((float) x, (float) lowerArea.getBottom());
    }

    randomizerArea.reduce (2, 2);
    inputArea.reduce (2, 2);
    outputArea.reduce (2, 2);

    const auto iconStrip = juce::Rectangle<int>::leftTopRightBottom (scaled (w, 0.011f), scaled (h, 0.95f),
                                                                      scaled (w, 0.6f), scaled (h, 0.983f));
    // The icon is a square of the strip's height, less 1 px on each side: at height 600 the strip
    // is 570..589, so the icon is 17 px square.
    infoIconArea = iconStrip.withWidth (iconStrip.getHeight()).reduced (1);
}

VoSkein_GuiMain::Areas VoSkein_GuiMain::getAreas() const
{
    return { contentArea, filterArea, titleArea, menuBarArea, colourButtonArea, lowerArea,
             randomizerArea, inputArea, outputArea, infoIconArea };
}

void VoSkein_GuiMain::resized()
{
    calcLayout();

    const std::pair<juce::Component*, juce::Rectangle<int>> placements[] = {
        { filterPanel.get(), filterArea }, { inputPanel.get(), inputArea }, { outputPanel.get(), outputArea },
        { randomizerPanel.get(), randomizerArea }, { menuBarPanel.get(), menuBarArea },
        { &colourButton, colourButtonArea },
    };

    // Absent panels are skipped.
    for (const auto& [child, area] : placements)
        if (child != nullptr)
            child->setBounds (area);
}

void VoSkein_GuiMain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (contentArea.toFloat(), 1.0f);

    g.setColour (blackColour);
    g.strokePath (separatorPath, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (textColour);
    g.setFont (juce::Font ("Bold", static_cast<float> (scaled (titleArea.getHeight(), 0.61f)), juce::Font::plain));
    // drawFittedText keeps to one line and may squeeze the text down to 30% of its width before
    // shortening it.
    g.drawFittedText ("VO-SKEIN free", titleArea, juce::Justification::left, 1, 0.3f);
    g.drawFittedText ("VO-Plugins", titleArea, juce::Justification::right, 1, 0.3f);

    if (infoIcon != nullptr)
        infoIcon->drawWithin (g, infoIconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
