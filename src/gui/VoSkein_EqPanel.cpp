/*
 * Builds the three-band EQ panel: a gain knob above a freq knob for low, mid and high, a power
 * toggle left of the caption, and above each column a line icon of the band's shape. Knobs and the
 * power button are bound to parameters through attachments, matched by array position. calcLayout
 * computes every area and rebuilds the icon paths, so the icons follow each resize; paint only
 * strokes the paths already built.
 */
#include "gui/VoSkein_EqPanel.h"

#include "gui/VoSkein_PanelParts.h"

namespace
{
    // Index i of each array belongs to knob i of its array, running low, mid, high.
    const char* const gainIds[] = { "eq_low_g", "eq_mid_g", "eq_hi_g" };
    const char* const freqIds[] = { "eq_low_f", "eq_mid_f", "eq_hi_f" };
    const char* const gainTooltip = "Gain :  sets the amount of boost or cut";
    const char* const freqTooltip = "Freq  :  sets the center or turnover frequencies";
    const char* const powerTooltip = "Power Button  :  toggles the on/off state of 3band equalizer";
}

VoSkein_EqPanel::VoSkein_EqPanel (juce::AudioProcessorValueTreeState& state)
{
    for (auto& knob : gainKnobs)
        setupKnob (knob, &bipolarKnobLook, "Gain", gainTooltip);

    for (auto& knob : freqKnobs)
        setupKnob (knob, &bipolarKnobLook, "Freq", freqTooltip);

    for (size_t i = 0; i < gainKnobs.size(); ++i)
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, gainIds[i], gainKnobs[i]));

    for (size_t i = 0; i < freqKnobs.size(); ++i)
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, freqIds[i], freqKnobs[i]));

    powerButton.setLookAndFeel (&powerButtonLook);
    powerButton.setTooltip (powerTooltip);
    powerButton.setClickingTogglesState (true);
    // The off colour is set once; the others follow the base colour and are set again by
    // setPowerButtonColours.
    powerButton.setColour (juce::TextButton::buttonColourId, blackColour);
    setPowerButtonColours();
    addAndMakeVisible (powerButton);
    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, "eq_on", powerButton));

    VoSkein_PanelParts::setupSectionCaption (*this, captionLabel, sectionLabelLook, "EQ");
    setOpaque (true);
}

void VoSkein_EqPanel::setPowerButtonColours()
{
    powerButton.setColour (juce::TextButton::buttonOnColourId, baseColour.brighter (0.15f));
    powerButton.setColour (juce::TextButton::textColourOnId, baseColour);
    powerButton.setColour (juce::TextButton::textColourOffId, baseColour.withAlpha (0.7f));
}

void VoSkein_EqPanel::updateColours()
{
    for (auto* knobs : { &gainKnobs, &freqKnobs })
        for (auto& knob : *knobs)
            VoSkein_PanelParts::setKnobColours (knob, baseColour, baseColour);

    setPowerButtonColours();
}

void VoSkein_EqPanel::calcLayout()
{
    storeLocalBounds();
    const auto B = localBounds;
    const auto W = B.getWidth();
    const auto H = B.getHeight();
    const auto s = scaled (W, 0.05f);

    // reduced cuts the scaled amounts from each side, keeping the caption in the middle of the
    // width; withBottom then puts its lower edge at the scaled 0.16 of the height.
    captionArea = B.reduced (scaled (W, 0.325f), scaled (H, 0.05f)).withBottom (scaled (H, 0.16f));

    powerButtonArea = captionArea.reduced (scaled (W, 0.015f));
    // A square of the caption height less the inset, placed left of the caption by a gap plus the
    // full caption height.
    powerButtonArea.setWidth (powerButtonArea.getHeight());
    powerButtonArea.setX (captionArea.getX() - scaledGap (W, 0.016f) - captionArea.getHeight());

    iconStrip = B.reduced (1).withY (captionArea.getBottom() + scaledGap (H, 0.07f)).withHeight (scaled (H, 0.1f));

    // The field starts below the icon strip and ends at 96% of the height; its upper half holds
    // the gain row and its lower half the freq row.
    const auto field = B.reduced (s, 0).withY (iconStrip.getBottom() + scaledGap (H, 0.01f)).withBottom (scaled (H, 0.96f));
    const auto half = scaled (field.getHeight(), 0.5f);
    const auto upper = field.withHeight (half);
    const auto lower = upper.translated (0, half);

    auto first = upper.withWidth (scaled (field.getWidth(), 0.29f));
    // Knobs are 10% taller than wide; the row of three knobs and two gaps s is centred by adding
    // half the spare width.
    first.setHeight (scaled (first.getWidth(), 1.1f));
    first.setX (field.getX() + scaled (field.getWidth() - 3 * first.getWidth() - 2 * s, 0.5f));
    first.setY (field.getY() + half / 2 - first.getHeight() / 2);

    const auto iconWidth = static_cast<float> (scaled (iconStrip.getWidth(), 0.18f));

    for (size_t i = 0; i < gainKnobAreas.size(); ++i)
    {
        gainKnobAreas[i] = i == 0 ? first : first.withX (gainKnobAreas[i - 1].getRight() + s);
        freqKnobAreas[i] = gainKnobAreas[i].withY (lower.getY() + half / 2 - gainKnobAreas[i].getHeight() / 2);

        const auto& column = gainKnobAreas[i];
        const auto columnCentre = static_cast<float> (column.getX()) + static_cast<float> (column.getWidth()) / 2.0f;
        // Computed in float, so the icon stays centred over its column when the width is odd.
        iconAreas[i] = iconStrip.toFloat().withWidth (iconWidth).withX (columnCentre - iconWidth * 0.5f);
    }

    buildBandIcons();
    iconStrokeThickness = juce::jmax (1.0f, localBoundsF.getHeight() * 0.007f);
}

namespace
{
    /** A shelf seen from its flat side: level from `outer` to `knee`, then a boost and
        a cut slope from `knee` to `shelf` and level again to `far`. The low shelf runs
        right to left, the high shelf left to right. */
    void buildShelf (juce::Path& p, const juce::Rectangle<float>& a, float outer, float knee, float shelf, float far)
    {
        const auto y = a.getY(), h = a.getHeight();
        p.clear();
        // Both slopes leave the knee at mid height; the boost ends at 10% of the height and the
        // cut at 90%.
        p.startNewSubPath (outer, y + 0.5f * h);
        p.lineTo (knee, y + 0.5f * h);
        p.lineTo (shelf, y + 0.1f * h);
        p.lineTo (far, y + 0.1f * h);
        p.startNewSubPath (knee, y + 0.5f * h);
        p.lineTo (shelf, y + 0.9f * h);
        p.lineTo (far, y + 0.9f * h);
    }
}

void VoSkein_EqPanel::buildBandIcons()
{
    // Each icon shows a boost and a cut of its band shape.
    const auto& low = iconAreas[0];
    // The low shelf's flat side is on the right: the knee sits 40% in from the right edge, the
    // shelf 40% in from the left.
    buildShelf (bandIcons[0], low, low.getRight(), low.getRight() - 0.4f * low.getWidth(),
                low.getX() + 0.4f * low.getWidth(), low.getX());

    const auto& high = iconAreas[2];
    buildShelf (bandIcons[2], high, high.getX(), high.getX() + 0.4f * high.getWidth(),
                high.getRight() - 0.4f * high.getWidth(), high.getRight());

    const auto& a = iconAreas[1];
    const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight(), right = a.getRight();
    auto& bell = bandIcons[1];
    bell.clear();
    bell.startNewSubPath (x, y + 0.5f * h);
    bell.lineTo (x + 0.25f * w, y + 0.5f * h);
    // A quadratic curve's midpoint is 0.25·0.5 + 0.5·(−0.35) + 0.25·0.5 = 0.075 of the height, so
    // the boost peaks at 7.5% and the cut, by symmetry, at 92.5%, close to the shelves' 10% and
    // 90%.
    bell.quadraticTo (x + 0.5f * w, y - 0.35f * h, right - 0.25f * w, y + 0.5f * h);
    bell.lineTo (right, y + 0.5f * h);
    bell.startNewSubPath (x + 0.25f * w, y + 0.5f * h);
    bell.quadraticTo (x + 0.5f * w, y + 1.35f * h, right - 0.25f * w, y + 0.5f * h);
}

void VoSkein_EqPanel::resized()
{
    calcLayout();
    captionLabel.setBounds (captionArea);
    powerButton.setBounds (powerButtonArea);

    for (size_t i = 0; i < gainKnobs.size(); ++i)
    {
        gainKnobs[i].setBounds (gainKnobAreas[i]);
        freqKnobs[i].setBounds (freqKnobAreas[i]);
    }
}

void VoSkein_EqPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (juce::Colour (0xff909090));

    // Mitered joins keep the corners sharp, and butt caps end each line at its end point.
    const juce::PathStrokeType stroke (iconStrokeThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (const auto& icon : bandIcons)
        g.strokePath (icon, stroke);
}
