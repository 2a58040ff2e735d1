/*
 * Builds the editor's top bar of ten text buttons described by a table: eight bar buttons laid out
 * left to right, followed by Undo and Redo. Each button's width and gap are fractions of the panel
 * width. Only buttons whose table entry reports clicks are wired to the listener passed in, and
 * the first two act as passive labels. The preset button shows the preset name from a shared
 * juce::Value and follows its changes. resized recomputes every area with calcMenuBarLayout before
 * placing the buttons.
 */
#include "gui/VoPluginMenuPanel.h"

#include <cmath>

namespace
{
    // One entry per button: its label, the component id it is known by, its tooltip, and whether
    // the constructor's listener receives its clicks.
    struct ButtonSpec
    {
        const char* text;
        const char* componentId;
        const char* tooltip;
        bool reportsClicks;
    };

    // Creation order: the eight bar buttons, then Undo and Redo.
    const ButtonSpec buttonSpecs[] = {
        { "ver 1.0.1", "", "", false },
        { "Free", "", "", false },
        { "Menu", "menu", "Menu  :  opens the plugin menu", true },
        { "Preset", "preset", "Preset  :  opens the preset select menu", true },
        { "<", "preset_left", "", true },
        { "<", "preset_right", "", true },
        { "Save", "save", "Save  :  overwrites current active preset", true },
        { "Save As", "saveas", "Save as  :  creats a preset with a new name", true },
        { "Undo", "undo", "Undo  :  negates the last edit", true },
        { "Redo", "redo", "Redo  :  negates the last redo", true },
    };

    // Width factor and gap kind (0 first, 1 wide gap, 2 narrow gap) of the bar buttons.
    struct Slot { float width; int gap; };
    // Read in parallel with menuButtonAreas. The gap kind indexes the gaps array built in
    // calcMenuBarLayout.
    const Slot slots[] = { { 0.1f, 0 }, { 0.1f, 1 }, { 0.07f, 1 }, { 0.265f, 1 },
                           { 0.023f, 2 }, { 0.023f, 2 }, { 0.065f, 1 }, { 0.083f, 1 } };
}

VoPluginMenuPanel::VoPluginMenuPanel (juce::Button::Listener* listener, const juce::Value& presetName)
{
    // referTo shares the caller's underlying value, so a name set elsewhere reaches valueChanged.
    presetNameValue.referTo (presetName);
    presetNameValue.addListener (this);

    for (size_t i = 0; i < std::size (buttonSpecs); ++i)
    {
        const auto& spec = buttonSpecs[i];
        // Indices past menuButtons.size() map into undoRedoButtons, so the table's order must
        // match: bar buttons first, then Undo and Redo.
        auto& button = i < menuButtons.size() ? menuButtons[i] : undoRedoButtons[i - menuButtons.size()];
        setupMenuButton (button, spec.text, spec.reportsClicks ? listener : nullptr, spec.componentId, spec.tooltip);

        // The label buttons let clicks pass through them, so they only display text.
        if (! spec.reportsClicks)
            button.setInterceptsMouseClicks (false, false);
    }

    // An empty name leaves the "Preset" label in place.
    const auto name = presetNameValue.toString();
    if (name.isNotEmpty())
        menuButtons[presetButton].setButtonText (name);

    setOpaque (true);
}

VoPluginMenuPanel::~VoPluginMenuPanel()
{
    presetNameValue.removeListener (this);

    // Clearing the look-and-feel leaves no button pointing at menuButtonLook when that member is
    // destroyed.
    for (auto& b : menuButtons)
        b.setLookAndFeel (nullptr);
    for (auto& b : undoRedoButtons)
        b.setLookAndFeel (nullptr);
}

void VoPluginMenuPanel::setupMenuButton (juce::TextButton& button, const juce::String& text,
                                         juce::Button::Listener* listener, const juce::String& componentId,
                                         const juce::String& tooltip)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&menuButtonLook);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xddffffff));
    button.setColour (juce::TextButton::buttonColourId, blackColour);
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
    button.setColour (juce::TextButton::textColourOffId, textColour);
    button.setButtonText (text);

    if (listener != nullptr)
        button.addListener (listener);

    button.setComponentID (componentId);
    button.setTooltip (tooltip);
}

int VoPluginMenuPanel::nearest (int length, float factor) noexcept
{
    // Rounds to the nearest pixel. For example, length 1000 with factor 0.023 gives 23.
    return static_cast<int> (std::nearbyint (static_cast<float> (length) * factor));
}

void VoPluginMenuPanel::calcMenuBarLayout()
{
    storeLocalBounds();
    const auto w = localBounds.getWidth();
    innerArea = localBounds.reduced (1);

    // Gaps are at least 1 pixel so that buttons on a narrow panel never touch.
    const int gaps[] = { 0, juce::jmax (1, nearest (w, 0.006f)), juce::jmax (1, nearest (w, 0.004f)) };
    auto x = nearest (w, 0.011f);

    // With width 1000, x starts at 11. Button 0 spans 11 to 111, button 1 starts at 117 after a 6
    // px gap and ends at 217, and button 2 starts at 223 with width 70.
    for (size_t i = 0; i < menuButtonAreas.size(); ++i)
    {
        x += gaps[slots[i].gap];
        menuButtonAreas[i] = innerArea.withX (x).withWidth (nearest (w, slots[i].width));
        x = menuButtonAreas[i].getRight();
    }

    // Undo starts 6% of the width past the last bar button and sits one pixel lower. Redo follows
    // after a wide gap, and both have the same width.
    const auto undoWidth = nearest (w, 0.058f);
    const auto undoArea = innerArea.withTrimmedTop (1);
    undoRedoAreas[undoButton] = undoArea.withX (x + juce::jmax (1, nearest (w, 0.06f))).withWidth (undoWidth);
    undoRedoAreas[redoButton] = undoArea.withX (undoRedoAreas[undoButton].getRight() + gaps[1]).withWidth (undoWidth);
}

void VoPluginMenuPanel::resized()
{
    calcMenuBarLayout();

    for (size_t i = 0; i < menuButtons.size(); ++i)
    {
        const auto area = menuButtonAreas[i];

        // The next-preset arrow is the previous-preset arrow mirrored in place.
        if (i == nextPresetButton)
            menuButtons[i].setTransform (juce::AffineTransform::scale (-1.0f, 1.0f,
                                                                       (float) (area.getX() + area.getWidth() / 2),
                                                                       (float) (area.getY() + area.getHeight() / 2)));

        menuButtons[i].setBounds (area);

        // Undo and Redo are placed in the same loop at the first two indices, which relies on
        // there being no more of them than bar buttons.
        if (i < undoRedoButtons.size())
            undoRedoButtons[i].setBounds (undoRedoAreas[i]);
    }
}

void VoPluginMenuPanel::paint (juce::Graphics& g)
{
    g.fillAll (blackColour);
}

void VoPluginMenuPanel::valueChanged (juce::Value& value)
{
    const auto name = value.toString();
    auto& button = menuButtons[presetButton];

    // An empty name is ignored, keeping the previous label, and an unchanged name skips the
    // repaint.
    if (name.isNotEmpty() && name != button.getButtonText())
    {
        button.setButtonText (name);
        button.repaint();
    }
}
