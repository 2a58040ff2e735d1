#include "gui/VoMainMenuHandler.h"

void VoMainMenuHandler::buildPresetMenu (juce::PopupMenu&, const juce::String&, const juce::String&)
{
}

juce::PopupMenu VoMainMenuHandler::rebuildPresetMenu (const juce::String& location, const juce::String& currentPath)
{
    presetPaths.clear();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&mainMenuLook);
    buildPresetMenu (menu, location, currentPath);
    return menu;
}

void VoMainMenuHandler::showPresetMenu (juce::Rectangle<int>, juce::Component*, const juce::String&,
                                        const juce::String&, std::function<void (int)> onResult)
{
    if (onResult != nullptr)
        onResult (0);
}

juce::File VoMainMenuHandler::getPresetFile (int) const
{
    return {};
}

int VoMainMenuHandler::stepPreset (PresetStep, const juce::String&, const juce::String&)
{
    return 0;
}

void VoMainMenuHandler::loadPreset (int)
{
}

void VoMainMenuHandler::savePreset (bool)
{
}

void VoMainMenuHandler::choosePresetFolder()
{
}
