#pragma once

#include <atomic>
#include <juce_data_structures/juce_data_structures.h>

/** What belongs to the user's installation rather than to a preset (preset folder,
    OpenGL switch, window size, base colour) and the running instance's preset name,
    preset path and state-load flags. */
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState() = default;

    void loadSettings();
    void saveSettings();

    /** Appends "*" to the preset name unless it already holds one. */
    void markPresetModified();

    juce::Value getPresetNameValue() { return juce::Value (presetName); }
    void setPresetName (const juce::String& name) { presetName = name; }
    juce::String getPresetName() const { return presetName.toString(); }

    juce::String getPresetLocation() const { return presetLocation.toString(); }
    void setCurrentPresetPath (const juce::String& path) { currentPresetPath = path; }
    juce::String getCurrentPresetPath() const { return currentPresetPath; }
    juce::String getLastSaveFolder() const { return lastSaveFolder; }
    void setLastSaveFolder (const juce::String& folder) { lastSaveFolder = folder; }
    juce::String getBaseColourString() const { return basecolor.toString(); }
    void setBaseColourString (const juce::String& colour) { basecolor = colour; }

    std::pair<int, int> getWindowSize() const;
    void setWindowSize (int width, int height);

    const juce::String stateTag { "VERAZIVAZED" };

    bool openGLEnabled = false;
    int windowWidth = 838, windowHeight = 301;
    static constexpr int defaultWindowWidth = 838, defaultWindowHeight = 301;

protected:
    juce::ApplicationProperties appProperties;
    juce::Value presetName { juce::var ("Preset") };
    juce::Value presetLocation;
    juce::Value basecolor { juce::var ("ff59bed2") };
    juce::String currentPresetPath, lastSaveFolder;

    std::atomic<bool> isFirstStateLoad { true };
    std::atomic<bool> isLoadingState { false };
};
