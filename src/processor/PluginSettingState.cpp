#include "PluginSettingState.h"

PluginSettingState::PluginSettingState()
{
    presetName.addListener (&nameFollower);
}

PluginSettingState::~PluginSettingState()
{
    presetName.removeListener (&nameFollower);
}

juce::PropertiesFile::Options PluginSettingState::getSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VO-Zuvad_ariv";
    options.filenameSuffix = "ini";

    // An absolute folder name puts the file into the user's config folder on Linux
    // (~/.config, or XDG_CONFIG_HOME); a bare name would land in the home folder itself.
    options.folderName = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile ("VO-Plugins").getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::File PluginSettingState::getDefaultPresetLocation()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
               .getChildFile ("VO-Plugins").getChildFile ("VO-Zuvad_ariv");
}

bool PluginSettingState::isCleanAbsolutePath (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;

    for (auto p = path.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20)
            return false;

    juce::StringArray parts;
    parts.addTokens (path, "/\\", {});
    return ! parts.contains (".") && ! parts.contains ("..");
}

bool PluginSettingState::isPresetFileInsideLocation (const juce::String& path) const
{
    const auto location = getPresetLocation();

    if (! isCleanAbsolutePath (path) || ! isCleanAbsolutePath (location) || ! path.endsWith (".zip"))
        return false;

    return juce::File (path).isAChildOf (juce::File (location));
}

void PluginSettingState::loadSettings()
{
    appProperties.setStorageParameters (getSettingsOptions());
    auto* file = appProperties.getUserSettings();

    // A folder from the file counts only as an absolute folder path; an absent folder is
    // kept (an unmounted drive must not lose the user's choice), a file is not.
    auto location = file != nullptr ? file->getValue ("presetLocation") : juce::String();
    if (! isCleanAbsolutePath (location) || juce::File (location).existsAsFile())
        location = getDefaultPresetLocation().getFullPathName();

    setPresetLocation (location);

    if (file != nullptr)
    {
        settingsAsRead = file->getAllProperties();
        openGLEnabled = file->getBoolValue ("openglonoff", false);

        const auto w = file->getIntValue ("window_width", defaultWindowWidth);
        const auto h = file->getIntValue ("window_height", defaultWindowHeight);

        // A stored height counts only together with a width other than the current one.
        if (w != windowWidth)
        {
            windowWidth = w;
            windowHeight = h;
        }

        basecolor = file->getValue ("basecolor", "ff59bed2");
    }

    valuesAfterLoad = valuesToStore();
}

PluginSettingState::StoredValues PluginSettingState::valuesToStore() const
{
    const auto hasWidth = windowWidth > 0;

    return { getPresetLocation(),
             openGLEnabled ? "1" : "0",
             juce::String (hasWidth ? windowWidth : defaultWindowWidth),
             juce::String (hasWidth ? windowHeight : defaultWindowHeight),
             basecolor.toString() };
}

void PluginSettingState::saveSettings()
{
    auto* file = appProperties.getUserSettings();

    if (file == nullptr)
        return;

    // Other instances share the file and may have written it since this one read it.
    file->reload();

    const auto now = valuesToStore();

    for (size_t i = 0; i < now.size(); ++i)
        changedHere[i] = changedHere[i] || now[i] != valuesAfterLoad[i];

    // Width and height are one setting.
    changedHere[widthKey] = changedHere[heightKey] = changedHere[widthKey] || changedHere[heightKey];

    for (size_t i = 0; i < now.size(); ++i)
    {
        const auto* key = storedKeys[i];

        // A value this instance changed is written (the last instance to close wins it);
        // so is one the file lacks, and one the file still holds as this instance read it
        // (it may have been put right on reading). Another instance's newer value stays.
        const bool asRead = settingsAsRead.containsKey (key) && file->getValue (key) == settingsAsRead[key];

        if (changedHere[i] || ! file->containsKey (key) || asRead)
            file->setValue (key, now[i]);
    }

    file->saveIfNeeded();
}

void PluginSettingState::markPresetModified()
{
    const auto name = getPresetName();

    if (! name.containsChar ('*'))
        setPresetName (name + "*");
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

void PluginSettingState::setPresetName (const juce::String& name)
{
    {
        const juce::ScopedLock sl (textLock);
        presetNameText = name;
    }

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        presetNamePending = false;
        presetName = name;
    }
    else
    {
        presetNamePending = true;
    }
}

juce::String PluginSettingState::getPresetName() const
{
    if (juce::MessageManager::existsAndIsCurrentThread() && ! presetNamePending)
        return presetName.toString();

    const juce::ScopedLock sl (textLock);
    return presetNameText;
}

void PluginSettingState::publishPendingPresetName()
{
    if (presetNamePending.exchange (false))
    {
        const juce::ScopedLock sl (textLock);
        presetName = presetNameText;
    }
}

void PluginSettingState::NameFollower::valueChanged (juce::Value& value)
{
    if (owner.presetNamePending)
        return;

    const juce::ScopedLock sl (owner.textLock);
    owner.presetNameText = value.toString();
}

juce::String PluginSettingState::getPresetLocation() const
{
    const juce::ScopedLock sl (textLock);
    return presetLocationText;
}

void PluginSettingState::setPresetLocation (const juce::String& folder)
{
    {
        const juce::ScopedLock sl (textLock);
        presetLocationText = folder;
    }

    presetLocation = folder;
}

void PluginSettingState::setCurrentPresetPath (const juce::String& path)
{
    const juce::ScopedLock sl (textLock);
    currentPresetPath = path;
}

juce::String PluginSettingState::getCurrentPresetPath() const
{
    const juce::ScopedLock sl (textLock);
    return currentPresetPath;
}
