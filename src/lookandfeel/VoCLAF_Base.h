#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/VoIconPathLibrary.h"

/** Root of the system's look-and-feel family.

    Supplies every typeface from the font data compiled into the module, chosen by the
    font's typeface name; fixes the slider pop-up font; draws the value bubble and the
    lasso; and holds the module's shared icon-path library.

    Typefaces reach the framework through the default look-and-feel only, so a look of
    this family must be the default while the editor is open: install it with
    VoCLAF_Base::setDefaultLookAndFeel, which also empties the framework's typeface cache.
*/
class VoCLAF_Base : public juce::LookAndFeel_V4
{
public:
    VoCLAF_Base() = default;
    ~VoCLAF_Base() override;

    /** A font file compiled into the module. */
    struct TypefaceData
    {
        const void* data = nullptr;
        size_t size = 0;
    };

    /** The font file that a typeface name selects: the whole name is compared,
        case-sensitively; any name not in the table selects Roboto Medium. */
    static TypefaceData findTypefaceData (const juce::String& typefaceName);

    /** Makes newDefault the process's default look-and-feel (nullptr restores the
        framework's own) and empties the framework's typeface cache, so that no face
        resolved by the previous default outlives the change. */
    static void setDefaultLookAndFeel (juce::LookAndFeel* newDefault);

    const VoIconPathLibrary& getIconPaths() const noexcept { return iconPaths.get(); }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&,
                     const juce::Point<float>& tipPosition, const juce::Rectangle<float>& body) override;

    juce::Font getSliderPopupFont (juce::Slider&) override;

    void drawLasso (juce::Graphics&, juce::Component& lasso) override;

    /** The font the family's text is drawn in: typeface name, height 1, optionally bold,
        scaled to the given point height through the resolved typeface's own factor. */
    static juce::Font fontWithPointHeight (const juce::String& typefaceName, bool bold, float pointHeight);

protected:
    juce::SharedResourcePointer<VoIconPathLibrary> iconPaths;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoCLAF_Base)
};
