#pragma once

#include <array>
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/VoCLAF_Skein_Main.h"
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

/** What the editor's two menus share: the menus' look, the preset list behind the preset
    menu with the stepping position, the three web links and the preset file pattern.
    Builds and shows the main menu; the preset operations live here too.

    Menus, choosers and boxes are asynchronous: a callback runs later on the message
    thread and checks first that the owning component still exists. */
class VoMainMenuHandler
{
public:
    /** Main-menu ids; preset ids run from 1 to the number of presets found. */
    enum MenuId
    {
        menuSave = 100000001,
        menuSaveAs = 100000002,
        menuInitialise = 100000003,
        menuReserved1 = 100000004,
        menuReserved2 = 100000005,
        menuSetPresetFolder = 100000006,
        menuOpenPresetFolder = 100000007,
        menuVisitHome = 100000008,
        menuManual = 100000009,
        menuBugReport = 100000010,
        menuAbout = 100000013,
        menuResetWindowSize = 100000014,
        menuCopy = 100000015,
        menuPaste = 100000016,
        menuOpenGL = 100000017
    };

    enum class PresetStep { backward, forward };

    /** owner is the component that menus, boxes and choosers are attached to (the
        editor); it and the processor must outlive the handler. */
    VoMainMenuHandler (juce::Component& owner, Zivezuz_idurUrezeVuzivurav& processorToUse);
    virtual ~VoMainMenuHandler();

    //==============================================================================
    // Main menu

    /** openGLUsable false: the OpenGL item is disabled, unticked, and says why. */
    juce::PopupMenu buildMainMenu (bool openGLOn, bool openGLUsable = true);

    /** Shows the main menu next to the button; onResult gets the chosen id, or 0 when
        the menu was dismissed. It is not called once the owner has gone. */
    void showMainMenu (juce::Rectangle<int> editorBounds, juce::Component* button, bool openGLOn,
                       std::function<void (int)> onResult, bool openGLUsable = true);

    /** Opens web link 0 (home), 1 (manual) or 2 (contact) in the default browser. */
    void openLink (int index);

    /** The area menus open at: the mouse position. */
    static juce::Rectangle<int> atMousePosition();

    const juce::HyperlinkButton& getLinkButton (int index) const { return linkButtons[(size_t) index]; }

    //==============================================================================
    // Presets

    /** Fills the menu with the preset tree under location and appends to presetPaths. */
    void buildPresetMenu (juce::PopupMenu& menu, const juce::String& location, const juce::String& currentPath);

    /** Empties presetPaths and returns a new menu filled by buildPresetMenu. */
    juce::PopupMenu rebuildPresetMenu (const juce::String& location, const juce::String& currentPath);

    /** Shows the preset menu next to the button; onResult gets the chosen preset id, or 0.
        With an empty location no menu opens and onResult gets 0 at once. */
    void showPresetMenu (juce::Rectangle<int> editorBounds, juce::Component* button,
                         const juce::String& location, const juce::String& currentPath,
                         std::function<void (int)> onResult);

    /** The archive of preset id n, or no file when n is outside the list or the entry
        does not name an existing regular file. */
    juce::File getPresetFile (int presetId) const;

    /** The preset id one step from the current preset, or 0. */
    int stepPreset (PresetStep direction, const juce::String& currentPath, const juce::String& location);

    void loadPreset (int presetId);
    void savePreset (bool saveAs);
    void choosePresetFolder();

    const juce::StringArray& getPresetPaths() const noexcept { return presetPaths; }
    int getCurrentPresetIndex() const noexcept { return currentPresetIndex; }

protected:
    juce::Component& menuOwner;
    Zivezuz_idurUrezeVuzivurav& pluginProcessor;

    VoCLAF_Skein_Main mainMenuLook;
    juce::StringArray presetPaths;
    int currentPresetIndex = -1;
    std::array<juce::HyperlinkButton, 3> linkButtons;
    juce::String presetWildcard { "*.zip" };

    /** The chooser that is open, kept alive until its callback has run. */
    std::unique_ptr<juce::FileChooser> presetChooser;

    // The dialogs of the preset operations, asynchronous; tests replace them. Each calls
    // back at most once, and never once menuOwner has gone.

    /** Asks for the name to save a preset as, starting in startFile's folder with its
        name offered; an empty File when cancelled. */
    virtual void askPresetFileToSave (const juce::File& startFile, std::function<void (const juce::File&)> onChosen);

    /** Asks for the preset folder; an empty File when cancelled. */
    virtual void askPresetFolder (const juce::File& startFolder, std::function<void (const juce::File&)> onChosen);

    /** Asks whether the archive may be replaced; onConfirmed runs only on OK. */
    virtual void askToOverwrite (const juce::File& archive, std::function<void()> onConfirmed);

    /** Tells the user that a preset could not be saved, and why. */
    virtual void showSaveFailure (const juce::String& message);

    /** Where Save As starts: the last save folder while it exists, else the preset
        location, made when missing; the current preset's name is offered. */
    juce::File suggestedPresetFile() const;

    /** Runs replace at once when the archive does not exist, else after askToOverwrite. */
    void confirmReplacing (const juce::File& archive, std::function<void()> replace);

    /** Opens presetChooser at start (a folder, or a file whose folder it opens); onChosen
        gets the result (empty when cancelled) while the owner exists. */
    void launchPresetChooser (const juce::String& title, const juce::File& start, const juce::String& pattern,
                              int flags, std::function<void (const juce::File&)> onChosen);

private:
    JUCE_DECLARE_NON_COPYABLE (VoMainMenuHandler)
};
