// The editor's main-menu actions: what handleMenuResult runs for each id.
#include "gui/Zivezuz_idurUrezeVuzivuravEditor.h"

// Builds the id-to-action table that handleMenuResult consults. An id found here never reaches
// loadPreset, so the two reserved ids get empty actions that swallow them instead of letting them
// be read as preset ids.
void Zivezuz_idurUrezeVuzivuravEditor::fillMenuActions()
{
    menuActions = {
        { menuSave,             [this] { savePreset (false); } },
        { menuSaveAs,           [this] { savePreset (true); } },
        { menuInitialise,       [this]
                                {
                                    // After the reset the name becomes "init*" and the current
                                    // preset path is set empty, so the initialised state is tied
                                    // to no preset file.
                                    pluginProcessor.initialiseAllParameters();
                                    pluginProcessor.setPresetName ("init*");
                                    pluginProcessor.setCurrentPresetPath ({});
                                } },
        { menuReserved1,        [] {} },
        { menuReserved2,        [] {} },
        { menuSetPresetFolder,  [this] { choosePresetFolder(); } },
        { menuOpenPresetFolder, [this] { openPresetFolder(); } },
        { menuVisitHome,        [this] { openLink (0); } },
        { menuManual,           [this] { openLink (1); } },
        { menuBugReport,        [this] { openLink (2); } },
        { menuAbout,            [this] { showMessage (getAboutText()); } },
        { menuResetWindowSize,  [this] { resetWindowSize(); } },
        { menuCopy,             [this] { juce::SystemClipboard::copyTextToClipboard (pluginProcessor.getStateAsText()); } },
        { menuPaste,            [this] { pasteFromClipboard(); } },
        { menuOpenGL,           [this] { toggleOpenGL(); } },
    };
}

// Negative ids are dropped first. A non-negative id runs its table action when it has one and is
// otherwise handed to loadPreset, so a preset id equal to a table id could never be loaded.
void Zivezuz_idurUrezeVuzivuravEditor::handleMenuResult (int id)
{
    if (id < 0)
        return;

    if (const auto action = menuActions.find (id); action != menuActions.end())
        action->second();
    else
        loadPreset (id);
}

juce::String Zivezuz_idurUrezeVuzivuravEditor::getAboutText()
{
    return "VO-Zuvad_ariv 1.0.1 by VO-Plugins, 2026\n"
           "Stereo SVF and RESO filter with drive, LFOs, envelope follower, EQ and limiter.";
}

void Zivezuz_idurUrezeVuzivuravEditor::showMessage (const juce::String& message)
{
    // The box is asynchronous and has this editor as its associated component, so the call returns
    // at once and nothing waits for OK.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, {}, message, "OK", this);
}

void Zivezuz_idurUrezeVuzivuravEditor::openPresetFolder()
{
    const auto location = pluginProcessor.getPresetLocation();

    // An empty location does nothing at all; a location that is set but is not an existing
    // directory gets a message instead.
    if (location.isEmpty())
        return;

    const juce::File folder (location);

    if (! folder.isDirectory())
    {
        showMessage ("Preset folder not found");
        return;
    }

    // Asking a finished browser process whether it runs reaps it.
    folderOpeners.erase (std::remove_if (folderOpeners.begin(), folderOpeners.end(),
                                         [] (const auto& p) { return ! p->isRunning(); }),
                         folderOpeners.end());

    // The folder goes to the file browser as one argument, never through a shell, so
    // nothing in its name can run as a command.
    auto opener = std::make_unique<juce::ChildProcess>();
    // The 0 stream flags capture none of the process's output. Only a process that started is
    // kept, and keeping it lets the reaping pass above query and drop it on a later call.
    if (opener->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0))
        folderOpeners.push_back (std::move (opener));
}

void Zivezuz_idurUrezeVuzivuravEditor::pasteFromClipboard()
{
    // The reader refuses anything that is not a well-formed document of ours, so a
    // clipboard holding something else changes nothing.
    const auto text = juce::SystemClipboard::getTextFromClipboard();

    // An empty clipboard is skipped rather than passed to setStateFromText.
    if (text.isNotEmpty())
        pluginProcessor.setStateFromText (text);
}

void Zivezuz_idurUrezeVuzivuravEditor::toggleOpenGL()
{
    // The menu offers no switch where OpenGL cannot run; the stored choice stays for a
    // display that can.
    if (! openGLUsable)
        return;

    // The flag is read before it is flipped, so it names the state being left: detach when it was
    // on, enableOpenGL when it was off.
    if (pluginProcessor.openGLEnabled)
        openGLContext.detach();
    else
        enableOpenGL();

    pluginProcessor.openGLEnabled = ! pluginProcessor.openGLEnabled;
}

// The peer's own engines come first and the OpenGL name is always appended last, so its index
// follows theirs. With no peer yet, the list holds only the OpenGL name, at index 0.
juce::StringArray Zivezuz_idurUrezeVuzivuravEditor::getRenderingEngines() const
{
    juce::StringArray engines;

    if (auto* peer = getPeer())
        engines = peer->getAvailableRenderingEngines();

    engines.add (openGLEngineName);
    return engines;
}

void Zivezuz_idurUrezeVuzivuravEditor::enableOpenGL()
{
    const auto index = getRenderingEngines().indexOf (openGLEngineName);

    if (index >= 0)
        setRenderingEngine (index);
}

void Zivezuz_idurUrezeVuzivuravEditor::setRenderingEngine (int index)
{
    // Indices match getRenderingEngines: if the peer reports two engines, 0 and 1 go to the peer
    // and 2 selects the OpenGL context, which is attached only while openGLUsable holds.
    if (getRenderingEngines()[index] == openGLEngineName)
    {
        if (openGLUsable)
            openGLContext.attachTo (*this);
        else
            openGLContext.detach();

        return;
    }

    // Every non-OpenGL choice detaches the context before the peer switches; without a peer only
    // the detach happens.
    openGLContext.detach();

    if (auto* peer = getPeer())
        peer->setCurrentRenderingEngine (index);
}

void Zivezuz_idurUrezeVuzivuravEditor::resetWindowSize()
{
    setSize (PluginSettingState::defaultWindowWidth, PluginSettingState::defaultWindowHeight);
}
