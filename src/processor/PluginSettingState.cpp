#include "PluginSettingState.h"

PluginSettingState::PluginSettingState() = default;

void PluginSettingState::loadSettings()
{
}

void PluginSettingState::saveSettings()
{
}

void PluginSettingState::markPresetModified()
{
    const auto name = presetName.toString();

    if (! name.containsChar ('*'))
        presetName = name + "*";
}

std::pair<int, int> PluginSettingState::getWindowSize() const
{
    if (windowWidth > 0)
        return { windowWidth, windowHeight };

    return { defaultWindowWidth, defaultWindowHeight };
}

void PluginSettingState::setWindowSize (int width, int height)
{
    if (width == windowWidth)
        return;

    windowWidth = width;
    windowHeight = height;
}
