#pragma once

#include <array>

#include "gui/VoSkein_GuiCommon.h"
#include "lookandfeel/VoCLAF_ButtonLooks.h"

/** The bar at the top of the editor: version and edition, the Menu and Preset buttons,
    preset stepping, Save, Save As, Undo and Redo. The buttons act through the editor,
    which dispatches their clicks by component ID; the Preset button follows the preset
    name. Its colours are fixed: a change of the base colour does not reach it. */
class VoPluginMenuPanel : public VoSkein_GuiCommon
{
public:
    enum MenuButtonIndex { versionButton, editionButton, menuButton, presetButton,
                           previousPresetButton, nextPresetButton, saveButton, saveAsButton,
                           numMenuButtons };

    enum UndoRedoIndex { undoButton, redoButton, numUndoRedoButtons };

    /** listener gets the clicks of every button but the version and edition texts;
        presetName is the settings' preset-name Value. */
    VoPluginMenuPanel (juce::Button::Listener* listener, const juce::Value& presetName);
    ~VoPluginMenuPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged (juce::Value&) override;

    void calcMenuBarLayout();

    juce::TextButton& getMenuButton (int index) { return menuButtons[(size_t) index]; }
    juce::TextButton& getUndoRedoButton (int index) { return undoRedoButtons[(size_t) index]; }
    juce::Rectangle<int> getMenuButtonArea (int index) const { return menuButtonAreas[(size_t) index]; }
    juce::Rectangle<int> getUndoRedoArea (int index) const { return undoRedoAreas[(size_t) index]; }

private:
    void setupMenuButton (juce::TextButton& button, const juce::String& text, juce::Button::Listener* listener,
                          const juce::String& componentId, const juce::String& tooltip);

    /** Nearest integer of a single-precision product, halves to even. */
    static int nearest (int length, float factor) noexcept;

    VoCLAF_MenuButton menuButtonLook;
    std::array<juce::TextButton, numMenuButtons> menuButtons;
    std::array<juce::TextButton, numUndoRedoButtons> undoRedoButtons;
    juce::Value presetNameValue;
    juce::Rectangle<int> innerArea;
    std::array<juce::Rectangle<int>, numMenuButtons> menuButtonAreas;
    std::array<juce::Rectangle<int>, numUndoRedoButtons> undoRedoAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoPluginMenuPanel)
};
