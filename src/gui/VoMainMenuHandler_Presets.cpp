// The preset operations of the menu handler: menu, stepping, load, save, save as and the
// preset folder. Archives are read and written by VoPresetArchive, the tree is listed by
// VoPresetTree.
#include "gui/VoMainMenuHandler.h"
#include "gui/VoPresetArchive.h"
#include "gui/VoPresetNavigation.h"
#include "gui/VoSkein_GuiCommon.h"

namespace
{
    /** A folder named by a setting; nothing for a relative or empty text. */
    juce::File folderNamed (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    /** Writes the processor's document into the archive as the entry `named` (a
        ".vopreset" name). Only once it is written do the preset name and, for a save as,
        the current preset path and the last save folder follow it. */
    juce::Result writePreset (Zivezuz_idurUrezeVuzivurav& processor, const juce::File& archive,
                              const juce::File& named, bool saveAs)
    {
        const auto name = named.getFileNameWithoutExtension();
        auto document = processor.createStateXml();
        document->setAttribute ("presetName", name);

        // A save as records the entry's own path here and an overwrite the archive's, as
        // stored presets do; loading replaces either with the archive's path.
        if (saveAs)
            document->setAttribute ("lastPresetFolder", named.getFullPathName());

        if (const auto folder = archive.getParentDirectory().createDirectory(); folder.failed())
            return folder;

        auto result = VoPresetArchive::write (archive, named.getFileName(), *document);

        if (result.failed())
            return result;

        processor.setPresetName (name);

        if (saveAs)
        {
            processor.setCurrentPresetPath (archive.getFullPathName());
            processor.setLastSaveFolder (named.getParentDirectory().getFullPathName());
        }

        return result;
    }
}

void VoMainMenuHandler::buildPresetMenu (juce::PopupMenu& menu, const juce::String& location, const juce::String& currentPath)
{
    VoPresetNavigation::fillMenu (menu, presetPaths, VoPresetTree::scan (folderNamed (location), presetWildcard), currentPath);
}

juce::PopupMenu VoMainMenuHandler::rebuildPresetMenu (const juce::String& location, const juce::String& currentPath)
{
    presetPaths.clear();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&mainMenuLook);
    buildPresetMenu (menu, location, currentPath);
    return menu;
}

void VoMainMenuHandler::showPresetMenu (juce::Rectangle<int> editorBounds, juce::Component* button,
                                        const juce::String& location, const juce::String& currentPath,
                                        std::function<void (int)> onResult)
{
    if (location.isEmpty())
    {
        if (onResult != nullptr)
            onResult (0);

        return;
    }

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (button)
                             .withTargetScreenArea (atMousePosition())
                             .withMinimumWidth (VoSkein_GuiCommon::scaled (editorBounds.getWidth(), 0.2f))
                             .withStandardItemHeight (VoSkein_GuiCommon::scaled (editorBounds.getHeight(), 0.08f))
                             .withMaximumNumColumns (8);

    juce::Component::SafePointer<juce::Component> owner (&menuOwner);

    rebuildPresetMenu (location, currentPath).showMenuAsync (options, [owner, onResult] (int result)
    {
        if (owner != nullptr && onResult != nullptr)
            onResult (juce::jmax (0, result));
    });
}

juce::File VoMainMenuHandler::getPresetFile (int presetId) const
{
    if (presetId < 1 || presetId > presetPaths.size())
        return {};

    const auto file = folderNamed (presetPaths[presetId - 1]);
    return VoPresetArchive::isRegularFile (file) ? file : juce::File();
}

int VoMainMenuHandler::stepPreset (PresetStep direction, const juce::String& currentPath, const juce::String& location)
{
    if (currentPath.isEmpty())
        return 0;

    rebuildPresetMenu (location, currentPath);
    return VoPresetNavigation::step (presetPaths, currentPath, currentPresetIndex, direction == PresetStep::forward);
}

void VoMainMenuHandler::loadPreset (int presetId)
{
    const auto archive = getPresetFile (presetId);

    if (archive == juce::File())
        return;

    // Anything but this plug-in's document changes nothing, not even the current preset.
    const auto document = VoPresetArchive::read (archive);

    if (document == nullptr || document->getTagName() != pluginProcessor.stateTag)
        return;

    pluginProcessor.applyStateFromXml (document.get());
    pluginProcessor.setCurrentPresetPath (archive.getFullPathName());
}

void VoMainMenuHandler::savePreset (bool saveAs)
{
    const auto currentPath = pluginProcessor.getCurrentPresetPath();
    juce::Component::SafePointer<juce::Component> owner (&menuOwner);

    const auto write = [this, owner] (const juce::File& archive, const juce::File& named, bool asNew)
    {
        if (owner == nullptr)
            return;

        const auto result = writePreset (pluginProcessor, archive, named, asNew);

        if (result.failed())
            showSaveFailure (result.getErrorMessage());
    };

    // A pasted or restored state may carry any path: only an archive inside the preset
    // location is ever overwritten; otherwise Save asks for a name as Save As does.
    if (! saveAs && pluginProcessor.isPresetFileInsideLocation (currentPath))
    {
        const juce::File archive (currentPath);
        confirmReplacing (archive, [write, archive] { write (archive, archive.withFileExtension (VoPresetArchive::entryExtension), false); });
        return;
    }

    askPresetFileToSave (suggestedPresetFile(), [this, write] (const juce::File& chosen)
    {
        if (chosen == juce::File())
            return;

        const auto named = chosen.hasFileExtension (VoPresetArchive::entryExtension)
                               ? chosen
                               : juce::File (chosen.getFullPathName() + VoPresetArchive::entryExtension);
        const auto archive = named.withFileExtension (".zip");

        confirmReplacing (archive, [write, archive, named] { write (archive, named, true); });
    });
}

juce::File VoMainMenuHandler::suggestedPresetFile() const
{
    auto folder = folderNamed (pluginProcessor.getLastSaveFolder());

    // A fresh install has no preset folder yet. Given a missing folder, a chooser starts
    // in its parent and offers the folder's own name, so the preset would land outside
    // the tree; the folder is made here instead.
    if (! folder.isDirectory())
    {
        folder = folderNamed (pluginProcessor.getPresetLocation());

        if (folder == juce::File())
            return {};

        folder.createDirectory();
    }

    // The offered name leaves room for the archive's extension.
    auto name = juce::File::createLegalFileName (pluginProcessor.getPresetName()).trim();

    while ((int) (name + ".zip").getNumBytesAsUTF8() > VoPresetArchive::maxFileNameBytes)
        name = name.dropLastCharacters (1);

    return folder.getChildFile (name.isEmpty() ? juce::String ("Preset") : name);
}

void VoMainMenuHandler::confirmReplacing (const juce::File& archive, std::function<void()> replace)
{
    if (archive.exists())
        askToOverwrite (archive, std::move (replace));
    else
        replace();
}

void VoMainMenuHandler::choosePresetFolder()
{
    const auto location = folderNamed (pluginProcessor.getPresetLocation());

    askPresetFolder (location.getParentDirectory(), [this] (const juce::File& chosen)
    {
        if (chosen.isDirectory())
            pluginProcessor.setPresetLocation (chosen.getFullPathName());
    });
}

//==============================================================================
void VoMainMenuHandler::askPresetFileToSave (const juce::File& startFile, std::function<void (const juce::File&)> onChosen)
{
    // No overwrite warning from the chooser: it would ask about the ".vopreset" name,
    // which is never written; the archive's own question follows.
    launchPresetChooser ("save preset as...", startFile, "*.vopreset",
                         juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                         std::move (onChosen));
}

void VoMainMenuHandler::askPresetFolder (const juce::File& startFolder, std::function<void (const juce::File&)> onChosen)
{
    launchPresetChooser ("Select Preset Folder of VO-Zuvad_ariv", startFolder, {},
                         juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                         std::move (onChosen));
}

void VoMainMenuHandler::launchPresetChooser (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                             int flags, std::function<void (const juce::File&)> onChosen)
{
    presetChooser = std::make_unique<juce::FileChooser> (title, start, pattern);
    juce::Component::SafePointer<juce::Component> owner (&menuOwner);

    presetChooser->launchAsync (flags, [owner, onChosen] (const juce::FileChooser& chooser)
    {
        if (owner != nullptr)
            onChosen (chooser.getResult());
    });
}

void VoMainMenuHandler::askToOverwrite (const juce::File& archive, std::function<void()> onConfirmed)
{
    juce::Component::SafePointer<juce::Component> owner (&menuOwner);

    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, {},
                                        "Overwrite existing file?\n\n" + archive.getFullPathName(), {}, {}, &menuOwner,
                                        juce::ModalCallbackFunction::create ([owner, onConfirmed] (int result)
    {
        if (owner != nullptr && result == 1)
            onConfirmed();
    }));
}

void VoMainMenuHandler::showSaveFailure (const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, {},
                                            "The preset could not be saved.\n\n" + message, "OK", &menuOwner);
}
