#pragma once

#include <array>
#include <atomic>
#include <utility>
#include <juce_data_structures/juce_data_structures.h>

/** What belongs to the user's installation rather than to a preset (preset folder,
    OpenGL switch, window size, base colour) and the running instance's preset name,
    preset path and state-load flags.

    The settings file is ~/.config/VO-Plugins/VO-Zuvad_ariv.ini (the XDG config folder).

    Threads: the editor works on the message thread, but a host saves and restores its
    state from its own threads. The preset name, the current preset path and the preset
    location can therefore be read and set from any thread: each has a text copy under
    a lock, and a name set off the message thread reaches the preset-name Value (which
    the editor listens to) through publishPendingPresetName() on the message thread. */
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState();

    /** Reads the settings file; a missing or unreadable file gives the defaults. */
    void loadSettings();

    /** Re-reads the file and writes into it the keys this instance has changed since it
        read them, saving it at once when a stored value changed. Other instances may share
        the file: a key this one never changed keeps whatever another instance wrote
        meanwhile. */
    void saveSettings();

    /** Appends "*" to the preset name unless it already holds one anywhere. */
    void markPresetModified();

    /** The stored size while the stored width is above 0, else the default size. */
    std::pair<int, int> getWindowSize() const;

    /** Stores both only when the width differs from the stored width. */
    void setWindowSize (int width, int height);

    /** A Value referring to the preset name; it changes on the message thread only. */
    juce::Value getPresetNameValue() { return juce::Value (presetName); }
    void setPresetName (const juce::String& name);
    juce::String getPresetName() const;

    juce::String getPresetLocation() const;
    void setPresetLocation (const juce::String& folder);

    void setCurrentPresetPath (const juce::String& path);
    juce::String getCurrentPresetPath() const;

    juce::String getLastSaveFolder() const                  { return lastSaveFolder; }
    void setLastSaveFolder (const juce::String& folder)     { lastSaveFolder = folder; }
    juce::String getBaseColourString() const                { return basecolor.toString(); }
    void setBaseColourString (const juce::String& colour)   { basecolor = colour; }

    /** True for a path that names a preset archive inside the current preset location:
        absolute, without "." or ".." parts, ending in ".zip". A later Save overwrites
        the current preset path, so nothing else may become it. */
    bool isPresetFileInsideLocation (const juce::String& path) const;

    /** An absolute path without "." or ".." parts or control characters. */
    static bool isCleanAbsolutePath (const juce::String& path);

    /** "VO-Plugins/VO-Zuvad_ariv" in the user's documents folder. */
    static juce::File getDefaultPresetLocation();

    /** The settings file's options; its folder is "VO-Plugins" in the user's config folder. */
    static juce::PropertiesFile::Options getSettingsOptions();

    const juce::String stateTag { "VERAZIVAZED" };

    // Read and written by the editor on the message thread.
    bool openGLEnabled = false;
    int windowWidth = 838, windowHeight = 301;
    static constexpr int defaultWindowWidth = 838, defaultWindowHeight = 301;

protected:
    /** Hands a preset name set off the message thread to the preset-name Value; the
        processor's message-thread timer calls it. */
    void publishPendingPresetName();

    juce::ApplicationProperties appProperties;
    juce::Value presetName { juce::var ("Preset") };
    juce::Value presetLocation;
    juce::Value basecolor { juce::var ("ff59bed2") };
    juce::String lastSaveFolder;

    std::atomic<bool> isFirstStateLoad { true };
    std::atomic<bool> isLoadingState { false };

private:
    /** The five keys, and their values in the form they are stored. */
    static constexpr std::array<const char*, 5> storedKeys { "presetLocation", "openglonoff", "window_width",
                                                             "window_height", "basecolor" };
    static constexpr size_t widthKey = 2, heightKey = 3;
    using StoredValues = std::array<juce::String, storedKeys.size()>;

    StoredValues valuesToStore() const;

    /** The file's entries as this instance read them, and its own values after reading. */
    juce::StringPairArray settingsAsRead;
    StoredValues valuesAfterLoad;

    /** The keys whose values this instance has changed since it read them. */
    std::array<bool, storedKeys.size()> changedHere {};

    /** Keeps the name copy in step when someone writes the Value directly. */
    struct NameFollower : public juce::Value::Listener
    {
        explicit NameFollower (PluginSettingState& s) : owner (s) {}
        void valueChanged (juce::Value& value) override;
        PluginSettingState& owner;
    };

    mutable juce::CriticalSection textLock;
    juce::String presetNameText { "Preset" }, currentPresetPath, presetLocationText;
    std::atomic<bool> presetNamePending { false };
    NameFollower nameFollower { *this };

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
