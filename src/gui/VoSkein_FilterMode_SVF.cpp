/*
 * Builds the SVF filter panel. The constructor creates five knob units from unitRows, a settings
 * strip (pre/post drive, cutoff smoothing, offset range) and an LFO strip, and binds each control
 * to its parameter. calcLayout fills the layout struct plus the separator and pointer paths,
 * resized applies the rectangles, and paint draws the separator, caption cells, the dark LFO strip
 * and the triangle joining it to the Cutoff unit. Unlike the RESO panel, it runs no timer.
 */
#include "gui/VoSkein_FilterMode_SVF.h"

#include "gui/VoSkein_PanelControls.h"
#include "gui/VoSkein_PanelParts.h"

using namespace VoSkein_PanelControls;

namespace
{
    // The row order sets each unit's index in knobUnits and layout.units. unitAtPosition and
    // cutoffUnit below depend on it.
    const KnobUnitRow unitRows[] = {
        { "Cutoff",   "Cutoff :  sets the cutoff frequency of the filter", false, { "svf_cf", "svf_cf_mod1", "svf_cf_mod2" } },
        { "SVF_MODE", "Filter output :  sets the filter output", false, { "svf_mode", "svf_mode_mod1", "svf_mode_mod2" } },
        { "Drive",    "Drive  :  sets the drive level", false, { "svf_drive", "svf_drive_mod1", "svf_drive_mod2" } },
        { "Reso",     "Reso  :  sets the resonance at th cutoff frequency", false, { "svf_reso", "svf_reso_mod1", "svf_reso_mod2" } },
        { "Offset",   "Offset  :  adjusts the frequency offset between left and right", true, { "svf_offset", "svf_offset_mod1", "svf_offset_mod2" } },
    };

    // Units as they stand from left to right: Drive, filter output, Cutoff, Reso, Offset.
    constexpr int unitAtPosition[] = { 2, 1, 0, 3, 4 };
    // Index of the Cutoff row in unitRows. Its bottom edge anchors the LFO strip and the pointer
    // tip, so reordering unitRows needs this updated.
    constexpr int cutoffUnit = 0;

    // Caption i sits over layout.controls[i]: pre/post selector, smoothing box, offset range
    // combo.
    const char* const captionTexts[] = { "Drive", "CF Smooth", "Offset Range" };

    /** The rectangle of `width` that starts `gap` right of `previous`. */
    juce::Rectangle<int> nextRight (juce::Rectangle<int> previous, int gap, int width)
    {
        // Keeps y and height of previous; only x and width change.
        return previous.withX (previous.getRight() + gap).withWidth (width);
    }
}

VoSkein_FilterMode_SVF::VoSkein_FilterMode_SVF (juce::AudioProcessorValueTreeState& state)
{
    addKnobUnits (*this, state, unitRows, knobUnits, unitIds);

    VoSkein_PanelParts::setupSectionCaption (*this, settingsLabel, sectionLabelLook, "Settings");

    colourPopupMenus (comboLook, baseColour);

    setupComboBox (*this, offsetRangeCombo, comboLook, "Offset Range",
                   "Offset range  :  sets the cutoff offset range (1oct to 3oct)", baseColour);
    // The combo attachment works on item positions, so these three must stay in the order of the
    // parameter's choices.
    offsetRangeCombo.addItem ("1 Oct", 1);
    offsetRangeCombo.addItem ("2 Oct", 2);
    offsetRangeCombo.addItem ("3 Oct", 3);
    // Made after the items exist, so the attachment can select the stored choice straight away.
    offsetRangeAttachment = std::make_unique<ComboBoxAttachment> (state, "svf_offset_range", offsetRangeCombo);

    addAndMakeVisible (prePostSelector);
    prePostSelector.attachParameter (state, "svf_drive_prepost");
    prePostSelector.setTooltipText ("Pre/Post  : drive before / after filter process");

    setupNumberBox (*this, cfSmoothBox, numberBoxLook, "Percent", "CF Smooth  :  smoothen the change of filter cutoff");
    cfSmoothAttachment = std::make_unique<SliderAttachment> (state, "svf_cf_smth", cfSmoothBox);

    setupComboBox (*this, lfoWaveCombo, comboLook, "LFO Wave", "Waveform  :  sets the waveform of the lfo", baseColour);
    setupComboBox (*this, lfoSyncRateCombo, comboLook, "LFO SyncRate", "Sync Speed  :  sets the bpm synced lfo speed", baseColour);
    addWaveItems (lfoWaveCombo);
    addSyncRateItems (lfoSyncRateCombo);

    setupNumberBox (*this, lfoRateBox, numberBoxLook, "LFO Rate2", "LFO Rate  :  sets the lfo speed");
    setupNumberBox (*this, lfoPhaseBox, numberBoxLook, "LFO Phase", "LFO Phase  :  sets the start points of lfo waveform");
    setupNumberBox (*this, lfoDepthBox, numberBoxLook, "LFO Depth", "LFO Depth  :  sets mopdulation depth of the lfo (+/- 100%)");

    setupSyncToggle (*this, lfoSyncButton, flatButtonLook, baseColour, 0.3f);

    lfoRateAttachment = std::make_unique<SliderAttachment> (state, "svf_lfo_rate", lfoRateBox);
    lfoPhaseAttachment = std::make_unique<SliderAttachment> (state, "svf_lfo_phase", lfoPhaseBox);
    lfoDepthAttachment = std::make_unique<SliderAttachment> (state, "svf_lfo_depth", lfoDepthBox);
    lfoSyncAttachment = std::make_unique<ButtonAttachment> (state, "svf_lfo_sync", lfoSyncButton);
    lfoWaveAttachment = std::make_unique<ComboBoxAttachment> (state, "svf_lfo_wave", lfoWaveCombo);
    lfoSyncRateAttachment = std::make_unique<ComboBoxAttachment> (state, "svf_lfo_syncrate", lfoSyncRateCombo);

    // Runs once lfoSyncAttachment has put the stored sync state on the button, so the first
    // display matches the parameter.
    showRateForSync (lfoSyncButton, lfoRateBox, lfoSyncRateCombo);

    setOpaque (true);
}

VoSkein_FilterMode_SVF::~VoSkein_FilterMode_SVF() = default;

// Only the button whose component ID equals syncToggleId is handled.
void VoSkein_FilterMode_SVF::buttonClicked (juce::Button* button)
{
    // The attachment reports host and preset changes of the toggle as clicks too.
    if (button->getComponentID() == syncToggleId)
        showRateForSync (*button, lfoRateBox, lfoSyncRateCombo);
}

void VoSkein_FilterMode_SVF::updateColours()
{
    for (auto* unit : knobUnits)
        unit->setBaseColour (baseColour);

    colourPopupMenus (comboLook, baseColour);
    prePostSelector.setBaseColour (baseColour);
    // These two controls are coloured directly here rather than through the shared helpers.
    cfSmoothBox.setColour (juce::Slider::textBoxTextColourId, baseColour.brighter (0.2f));
    offsetRangeCombo.setColour (juce::ComboBox::textColourId, baseColour.brighter (0.2f));
    colourSyncToggle (lfoSyncButton, baseColour, 0.0f);
    colourComboBox (lfoWaveCombo, baseColour);
    colourComboBox (lfoSyncRateCombo, baseColour);

    for (auto* box : { &lfoRateBox, &lfoPhaseBox, &lfoDepthBox })
        colourNumberBox (*box, baseColour);

    repaint();
}

void VoSkein_FilterMode_SVF::calcLayout()
{
    storeLocalBounds();
    const auto w = localBounds.getWidth(), h = localBounds.getHeight();

    // The strip takes the remainder of h after the 70 % knob area. top gets the same height by
    // trimming that 70 % off the bottom.
    const auto stripHeight = h - scaled (h, 0.7f);
    const auto top = localBounds.withTrimmedBottom (scaled (h, 0.7f));
    const juce::Rectangle<int> knobArea (0, stripHeight, w, h - stripHeight);

    separatorPath.clear();
    separatorPath.startNewSubPath (0.0f, (float) stripHeight);
    separatorPath.lineTo ((float) w, (float) stripHeight);

    layout.settingsLabel = top.reduced (scaled (w, 0.01f), scaled (stripHeight, 0.09f))
                              .withTrimmedRight (scaled (w, 0.83f))
                              .withBottom (scaled (stripHeight, 0.48f))
                              .withX (scaled (w, 0.013f));

    // One row holds all three settings columns, starting right of the caption and ending at 97 %
    // of the width.
    const auto row = top.reduced (scaled (stripHeight, 0.157f))
                        .withX (layout.settingsLabel.getRight() + scaledGap (w, 0.04f))
                        .withRight (scaled (w, 0.97f))
                        .withBottom (scaled (stripHeight, 0.95f));

    const auto captionWidth = scaled (row.getWidth(), 0.25f);
    const auto captionGap = scaled (row.getWidth(), 0.07f);
    const auto drop = scaled (row.getHeight(), 0.128f);
    // Centres three captions in the row. Example: width 400 gives captions of 100 and gaps of 28,
    // so the first starts (400 - 56 - 300) / 2 = 22 pixels in.
    auto caption = juce::Rectangle<int> (row.getX() + (row.getWidth() - 2 * captionGap - 3 * captionWidth) / 2,
                                         row.getY(), captionWidth, scaled (row.getHeight(), 0.34f));

    for (size_t i = 0; i < 3; ++i)
    {
        // Each control is a shrunk box below its caption. The stored caption is narrowed to the
        // control's x and width, but caption itself moves on by its full width, so the spacing
        // stays even.
        const auto box = caption.withY (caption.getBottom() + drop).withBottom (row.getBottom() - 1);
        const auto control = box.reduced (scaled (captionWidth, 0.1f), scaled (box.getHeight(), 0.15f))
                                .withY (caption.getBottom() + scaled (caption.getHeight(), 0.12f) + drop);
        layout.controls[i] = control;
        layout.captions[i] = caption.withX (control.getX()).withWidth (control.getWidth());
        caption = caption.withX (caption.getX() + captionWidth + captionGap);
    }

    const auto unitBase = knobArea.reduced (1, scaled (h, 0.073f));
    // Unit size comes from the knob-area height alone, while the gaps scale with the width.
    const auto unitWidth = scaled (unitBase.getHeight(), 0.68f);
    const auto unitHeight = scaled (unitBase.getHeight(), 0.735f);
    const auto unitGap = scaled (w, 0.046f);
    // Centres five units and four gaps in unitBase.
    auto unitX = unitBase.getX() + (unitBase.getWidth() - 4 * unitGap - 5 * unitWidth) / 2;

    // Walks the positions left to right but stores each rectangle under its unit index. Example:
    // the leftmost rectangle goes to layout.units[2] (Drive), the middle one to layout.units[0]
    // (Cutoff).
    for (auto unit : unitAtPosition)
    {
        layout.units[(size_t) unit] = { unitX, unitBase.getY(), unitWidth, unitHeight };
        unitX += unitWidth + unitGap;
    }

    const auto cutoffBottom = layout.units[cutoffUnit].getBottom();
    // The LFO strip starts a gap below the Cutoff unit and ends at 97.5 % of the height. Its sides
    // are inset by 4 % of the width.
    const auto strip = knobArea.reduced (scaled (w, 0.04f))
                          .withY (cutoffBottom + scaledGap (knobArea.getHeight(), 0.08f))
                          .withBottom (scaled (h, 0.975f));
    layout.lfoStrip = strip;

    const auto sw = strip.getWidth();
    // Every LFO control takes its y and height from this inset line. Only x and width differ,
    // chained left to right by nextRight.
    const auto line = strip.reduced (scaled (strip.getHeight(), 0.2f));
    layout.lfoCaption = line.withX (strip.getX() + scaled (sw, 0.024f)).withWidth (scaled (sw, 0.1f));
    layout.lfoWave = nextRight (layout.lfoCaption, scaledGap (sw, 0.03f), scaled (sw, 0.12f));
    layout.lfoRate = nextRight (layout.lfoWave, scaledGap (sw, 0.03f), scaled (sw, 0.175f));
    // The sync toggle gets a much smaller gap so it sits close to the rate field it switches.
    layout.lfoSync = nextRight (layout.lfoRate, scaledGap (sw, 0.012f), scaled (sw, 0.08f));
    layout.lfoPhase = nextRight (layout.lfoSync, scaledGap (sw, 0.03f), scaled (sw, 0.175f));
    layout.lfoDepth = nextRight (layout.lfoPhase, scaledGap (sw, 0.03f), scaled (sw, 0.175f));

    // The triangle's base lies on the strip's centre and its tip on the Cutoff unit's bottom edge.
    // Cutoff holds the middle of five centred positions, so the tip falls under it.
    const auto cx = (float) (strip.getX() + sw / 2);
    const auto half = (float) sw * 0.04f;
    const auto stripTop = (float) (strip.getY() + 1);
    lfoPointerPath.clear();
    lfoPointerPath.addTriangle (cx - half, stripTop, cx, (float) (cutoffBottom + 1), cx + half, stripTop);
}

void VoSkein_FilterMode_SVF::resized()
{
    // Every setBounds below reads the layout, so it must be recomputed first.
    calcLayout();

    settingsLabel.setBounds (layout.settingsLabel);
    prePostSelector.setBounds (layout.controls[0]);
    cfSmoothBox.setBounds (layout.controls[1]);
    offsetRangeCombo.setBounds (layout.controls[2]);

    // Unit i gets layout.units[i], which the position loop filled in unitRows order, not
    // left-to-right order.
    for (int i = 0; i < knobUnits.size(); ++i)
        knobUnits[i]->setBounds (layout.units[(size_t) i]);

    lfoWaveCombo.setBounds (layout.lfoWave);
    lfoRateBox.setBounds (layout.lfoRate);
    // The rate box and the sync-rate combo share one rectangle, with showRateForSync deciding
    // between them.
    lfoSyncRateCombo.setBounds (layout.lfoRate);
    lfoSyncButton.setBounds (layout.lfoSync);
    lfoPhaseBox.setBounds (layout.lfoPhase);
    lfoDepthBox.setBounds (layout.lfoDepth);
}

void VoSkein_FilterMode_SVF::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    g.setColour (blackColour);
    g.strokePath (separatorPath, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const auto captionPoints = (float) (int) ((float) layout.captions[0].getHeight() * 0.68f);
    for (size_t i = 0; i < 3; ++i)
        paintCaptionCell (g, *this, layout.captions[i], captionTexts[i], captionPoints);

    // The strip and the pointer use the same colour, so they read as one shape.
    g.setColour (juce::Colour (0xff040404));
    g.fillRoundedRectangle (layout.lfoStrip.toFloat(), 4.0f);
    // The path stays empty until the first calcLayout.
    if (! lfoPointerPath.isEmpty())
        g.fillPath (lfoPointerPath);

    // The LFO caption gets a faint 20 % tint behind text at 80 % opacity.
    g.setColour (baseColour.brighter (0.5f).withAlpha (0.2f));
    g.fillRect (layout.lfoCaption);
    g.setColour (baseColour.brighter (0.5f).withAlpha (0.8f));
    g.setFont (VoCLAF_Base::fontWithPointHeight ("Bold", true, (float) (int) ((float) layout.lfoCaption.getHeight() * 0.63f)));
    g.drawFittedText ("LFO", layout.lfoCaption, juce::Justification::centred, 1, 0.3f);
}
