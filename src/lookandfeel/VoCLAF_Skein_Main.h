/*
 * Declares the main look, built on VoCLAF_Base. It overrides the drawing and sizing hooks for text
 * buttons, alert windows, popup menus, combo boxes and tooltips. The overrides for popup items and
 * combo boxes pass the work to the shared menu drawing. The tooltip hooks share a public layout
 * helper.
 */
#pragma once

#include "lookandfeel/VoCLAF_Base.h"

/** The look of everything in the editor without a look of its own: popup menus, alert
    boxes and their buttons, combo boxes, tooltip windows and plain text buttons.
    The editor installs one as the default look-and-feel while it is open. */
class VoCLAF_Skein_Main : public VoCLAF_Base
{
public:
    VoCLAF_Skein_Main() = default;

    // Text buttons
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    // Text is drawn in the look's own colours, not the button's.
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    // Alert windows
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    // Fills the whole alert, draws its icon and text, then adds an outline and a sheen.
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    // The returned flags put the window on the taskbar with a drop shadow.
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Popup menus
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    // Combo boxes
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // Tooltip windows
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // This is public and const. Both getTooltipBounds and drawTooltip call it, so the size they
    // measure matches the text that is drawn.
    juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoCLAF_Skein_Main)
};
