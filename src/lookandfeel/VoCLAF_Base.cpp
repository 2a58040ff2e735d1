/*
 * Supplies typefaces from font data built into the module, looked up by the font's typeface name,
 * and draws the value bubble, the slider pop-up font and the lasso for the whole look family.
 * getTypefaceForFont resolves each requested font through findTypefaceData's fixed name table,
 * which falls back to one face for unknown names. setDefaultLookAndFeel pairs installing a default
 * with emptying the framework's typeface cache, and the destructor calls it with nullptr when this
 * object is still the default.
 */
#include "lookandfeel/VoCLAF_Base.h"

#include "VoResources.h"

VoCLAF_Base::~VoCLAF_Base()
{
    // A default look destroyed without being uninstalled would leave its faces cached.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        setDefaultLookAndFeel (nullptr);
}

// A linear search over a static table with an exact, case-sensitive comparison. "Bold" selects the
// Bold entry, while "bold" or "Bold " falls through to the same data as "Medium".
VoCLAF_Base::TypefaceData VoCLAF_Base::findTypefaceData (const juce::String& typefaceName)
{
    struct Entry
    {
        const char* name;
        const char* data;
        int size;
    };

    static const Entry table[] = {
        { "Thin",        VoResources::RobotoThin_ttf,        VoResources::RobotoThin_ttfSize },
        { "Light",       VoResources::RobotoLight_ttf,       VoResources::RobotoLight_ttfSize },
        { "Regular",     VoResources::RobotoRegular_ttf,     VoResources::RobotoRegular_ttfSize },
        { "Medium",      VoResources::RobotoMedium_ttf,      VoResources::RobotoMedium_ttfSize },
        { "Bold",        VoResources::RobotoBold_ttf,        VoResources::RobotoBold_ttfSize },
        { "Bold Italic", VoResources::RobotoBoldItalic_ttf,  VoResources::RobotoBoldItalic_ttfSize },
        { "Black",       VoResources::RobotoBlack_ttf,       VoResources::RobotoBlack_ttfSize },
        { "Gloria",      VoResources::PasseroOneRegular_ttf, VoResources::PasseroOneRegular_ttfSize },
        // The phonetic face: Doulos SIL stands in for the name "Aglaia".
        { "Aglaia",      VoResources::DoulosSILRegular_ttf,  VoResources::DoulosSILRegular_ttfSize },
    };

    for (const auto& entry : table)
        if (typefaceName == entry.name)
            return { entry.data, (size_t) entry.size };

    return { VoResources::RobotoMedium_ttf, (size_t) VoResources::RobotoMedium_ttfSize };
}

void VoCLAF_Base::setDefaultLookAndFeel (juce::LookAndFeel* newDefault)
{
    juce::LookAndFeel::setDefaultLookAndFeel (newDefault);
    // The cache is emptied after the new default is installed, so the next typeface lookup goes to
    // the new default.
    juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr VoCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // The framework's typeface cache keeps what this returns; nothing is kept here.
    const auto face = findTypefaceData (font.getTypefaceName());
    return juce::Typeface::createSystemTypefaceFor (face.data, face.size);
}

juce::Font VoCLAF_Base::fontWithPointHeight (const juce::String& typefaceName, bool bold, float pointHeight)
{
    return juce::Font (typefaceName, 1.0f, bold ? juce::Font::bold : juce::Font::plain)
        .withPointHeight (pointHeight);
}

void VoCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                              const juce::Point<float>& tipPosition, const juce::Rectangle<float>& body)
{
    // The half-pixel inset keeps a one-pixel outline inside the body's bounds.
    const auto area = body.reduced (0.5f);

    juce::Path outline;
    // Corner size and arrow base width are both 0, so the outline has square corners.
    outline.addBubble (area, area, tipPosition, 0.0f, 0.0f);

    // A faint black layer is filled under the background colour, which darkens the result when
    // that colour is translucent.
    g.setColour (juce::Colours::black.withAlpha (0.11f));
    g.fillPath (outline);

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (outline);

    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    // Stroke width is 5% of the body height and never below 1: a 30-high body gets 1.5, and a
    // 12-high body gets 1 instead of 0.6.
    g.strokePath (outline, juce::PathStrokeType (juce::jmax (1.0f, 0.05f * body.getHeight()),
                                                 juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt));
}

juce::Font VoCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // This height goes straight to the Font constructor, not through fontWithPointHeight. A
    // 48-high slider gives 10.08, rounded to 10.
    return juce::Font ("Bold", (float) juce::roundToInt ((float) slider.getHeight() * 0.21f), juce::Font::bold);
}

void VoCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    g.fillAll (lasso.findColour (0x1000440));
    g.setColour (lasso.findColour (0x1000441));
    g.drawRect (lasso.getLocalBounds().toFloat(), 1.0f);
}
