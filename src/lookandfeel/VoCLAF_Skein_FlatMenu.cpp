/*
 * Gives the flat menu look by passing each popup-menu and combo-box call to the shared
 * VoMenuDrawing routines with this look's own proportions table. Item drawing, item sizing and
 * combo-box text layout all read that one table, so a change to it moves all of them together.
 * Only the background is drawn here.
 */
#include "lookandfeel/VoCLAF_Skein_FlatMenu.h"

#include "lookandfeel/VoCLAF_MenuDrawing.h"

using namespace juce;

namespace
{
    // Fields in declaration order: a bold item typeface, an item font of 0.75 of the item height
    // (24 pixels gives 18), a font limit of (height - 2) / 1.2, a quarter of the box width for the
    // arrows, a combo font of 0.6 of the box height, and arrow corners at 0.33 and 0.67.
    const VoMenuDrawing::Proportions flatProportions { "Bold", 0.75f, 1.2f, 0.25f, 0.6f, 0.33f, 0.67f };
}

void VoCLAF_Skein_FlatMenu::drawPopupMenuBackground (Graphics& g, int, int)
{
    // The black underlay darkens a translucent background colour.
    g.fillAll (Colours::black.withAlpha (0.12f));
    g.fillAll (findColour (PopupMenu::backgroundColourId));
}

void VoCLAF_Skein_FlatMenu::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area,
                                               bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                               bool hasSubMenu, const String& text, const String& shortcutKeyText,
                                               const Drawable* icon, const Colour* textColour)
{
    VoMenuDrawing::drawPopupMenuItem (*this, flatProportions, g, area, isSeparator, isActive, isHighlighted,
                                      isTicked, hasSubMenu, text, shortcutKeyText, icon, textColour);
}

Font VoCLAF_Skein_FlatMenu::getPopupMenuFont()
{
    return Font (17.0f);
}

void VoCLAF_Skein_FlatMenu::getIdealPopupMenuItemSize (const String& text, bool isSeparator, int standardMenuItemHeight,
                                                       int& idealWidth, int& idealHeight)
{
    VoMenuDrawing::getIdealPopupMenuItemSize (*this, text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

void VoCLAF_Skein_FlatMenu::drawComboBox (Graphics& g, int width, int height, bool,
                                          int buttonX, int buttonY, int buttonW, int buttonH, ComboBox& box)
{
    VoMenuDrawing::drawComboBox (flatProportions, g, width, height, buttonX, buttonY, buttonW, buttonH, box);
}

Font VoCLAF_Skein_FlatMenu::getComboBoxFont (ComboBox& box)
{
    return VoMenuDrawing::getComboBoxFont (flatProportions, box);
}

void VoCLAF_Skein_FlatMenu::positionComboBoxText (ComboBox& box, Label& label)
{
    // The font comes from this class's getComboBoxFont, so the label is placed with the same font
    // that the box text uses.
    VoMenuDrawing::positionComboBoxText (flatProportions, box, label, getComboBoxFont (box));
}
