#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Popup-menu and combo-box drawing shared by the main look and the flat menu look,
    which differ only in the proportions below. */
namespace VoMenuDrawing
{
    struct Proportions
    {
        const char* itemTypeface;  ///< typeface name of a popup item's text
        float itemFontFactor;      ///< item font height as a fraction of the item height
        float maxFontDivisor;      ///< item font limit: (item height - 2) / this
        float labelWidthFactor;    ///< share of a combo box's width left to its arrows
        float comboFontFactor;     ///< combo box font point height as a fraction of its height
        float arrowLeft;           ///< arrow triangles' base corners, as fractions of the
        float arrowRight;          ///< arrow area's width
    };

    /** One popup item or separator, coloured from the look's popup colours. */
    void drawPopupMenuItem (juce::LookAndFeel& look, const Proportions&, juce::Graphics&,
                            const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColourToUse);

    /** Size of an item in the look's popup font, or of a separator. */
    void getIdealPopupMenuItemSize (juce::LookAndFeel& look, const juce::String& text, bool isSeparator,
                                    int standardMenuItemHeight, int& idealWidth, int& idealHeight);

    void drawComboBox (const Proportions&, juce::Graphics&, int width, int height,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&);

    juce::Font getComboBoxFont (const Proportions&, juce::ComboBox&);

    void positionComboBoxText (const Proportions&, juce::ComboBox&, juce::Label&, const juce::Font&);
}
