/*
 * Builds the editor's main popup menu in the handler's own look, opens it at the mouse pointer
 * with its size taken from the editor's bounds, and opens one of three stored web links. Each call
 * to showMainMenu builds a fresh menu through buildMainMenu and shows it asynchronously. The
 * chosen id reaches onResult only while the owning component still exists. The link buttons serve
 * only as holders of the URLs set in the constructor.
 */
#include "gui/VoMainMenuHandler.h"
#include "gui/VoOpenGLAvailability.h"
#include "gui/VoSkein_GuiCommon.h"

VoMainMenuHandler::VoMainMenuHandler (juce::Component& owner, Zivezuz_idurUrezeVuzivurav& processorToUse)
    : menuOwner (owner), pluginProcessor (processorToUse)
{
    mainMenuLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xbb000000));
    mainMenuLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffbbbbbb));
    mainMenuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffb3b3b3));
    mainMenuLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff121212));
    mainMenuLook.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff121212));

    // The index order here is the one openLink and getLinkButton use.
    linkButtons[0].setURL (juce::URL ("https://vo-plugins.invalid/"));
    linkButtons[1].setURL (juce::URL ("https://vo-plugins.invalid/manuals/vo-zuvad-ariv"));
    linkButtons[2].setURL (juce::URL ("https://vo-plugins.invalid/contact"));
}

VoMainMenuHandler::~VoMainMenuHandler() = default;

juce::PopupMenu VoMainMenuHandler::buildMainMenu (bool openGLOn, bool openGLUsable)
{
    juce::PopupMenu menu;
    // A new menu is built for every showing, so the OpenGL tick always matches the arguments of
    // that call.
    menu.setLookAndFeel (&mainMenuLook);

    menu.addItem (menuSave, "Save");
    menu.addItem (menuSaveAs, "Save as...");
    menu.addItem (menuCopy, "Copy to Clipboard");
    menu.addItem (menuPaste, "Paste From Clipboard");
    menu.addSeparator();
    menu.addItem (menuInitialise, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (menuSetPresetFolder, "Set Preset Folder Location");
    menu.addItem (menuOpenPresetFolder, "Open Preset Folder");
    menu.addSeparator();
    // When OpenGL is unusable, the item keeps its place and id but is disabled and unticked even
    // if openGLOn is true.
    if (openGLUsable)
        menu.addItem (menuOpenGL, "Use OpenGL", true, openGLOn);
    else
        menu.addItem (menuOpenGL, VoOpenGLAvailability::unavailableText, false, false);
    menu.addSeparator();
    menu.addItem (menuResetWindowSize, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (menuVisitHome, "Visit VO-Plugins");
    menu.addItem (menuManual, "Go to Manual Page");
    menu.addItem (menuBugReport, "Bug Report");
    menu.addSeparator();
    menu.addItem (menuAbout, "About");
    return menu;
}

// A 1×1 area at the pointer. Given after withTargetComponent, it replaces the button's area, so
// the menu opens where the pointer is.
juce::Rectangle<int> VoMainMenuHandler::atMousePosition()
{
    const auto mouse = juce::Desktop::getMousePosition();
    return { mouse.x, mouse.y, 1, 1 };
}

void VoMainMenuHandler::showMainMenu (juce::Rectangle<int> editorBounds, juce::Component* button, bool openGLOn,
                                      std::function<void (int)> onResult, bool openGLUsable)
{
    // Minimum width and item height follow the editor's size through VoSkein_GuiCommon::scaled,
    // with factors 0.23 and 0.08.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (button)
                             .withTargetScreenArea (atMousePosition())
                             .withMinimumWidth (VoSkein_GuiCommon::scaled (editorBounds.getWidth(), 0.23f))
                             .withStandardItemHeight (VoSkein_GuiCommon::scaled (editorBounds.getHeight(), 0.08f))
                             .withMaximumNumColumns (16);

    // The callback can run after the editor has closed; the SafePointer is then null and the
    // result is dropped.
    juce::Component::SafePointer<juce::Component> owner (&menuOwner);

    buildMainMenu (openGLOn, openGLUsable).showMenuAsync (options, [owner, onResult] (int result)
    {
        if (owner != nullptr && onResult != nullptr)
            onResult (juce::jmax (0, result));
    });
}

void VoMainMenuHandler::openLink (int index)
{
    // Any index outside 0 to 2, such as -1 or 3, does nothing.
    if (juce::isPositiveAndBelow (index, (int) linkButtons.size()))
        linkButtons[(size_t) index].getURL().launchInDefaultBrowser();
}
