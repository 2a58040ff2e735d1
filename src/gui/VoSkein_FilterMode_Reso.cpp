/*
 * Builds the RESO filter panel from the row tables below. The constructor sets up every control,
 * binds it to its parameter, and starts a timer. calcLayout fills the layout struct and the
 * separator path, resized applies those rectangles, and paint draws the separator, caption cells
 * and routing caption from the same struct. The timer watches the mode selector and repaints when
 * the routing caption must change. buttonClicked switches the LFO rate display with the sync
 * toggle, and updateColours reapplies baseColour to every control.
 */
#include "gui/VoSkein_FilterMode_Reso.h"

#include "gui/VoSkein_PanelControls.h"
#include "gui/VoSkein_PanelParts.h"

using namespace VoSkein_PanelControls;

namespace
{
    // Each row gives a unit name, its tooltip, a flag that is true only for the last row, and
    // three parameter IDs: the main one, then two mod IDs. resized hands knobUnits[i] the
    // rectangle layout.units[i], which calcLayout fills as Reso, Spread, LFO, EnvF. Keep this
    // order in step with that.
    const KnobUnitRow unitRows[] = {
        { "Reso",   "Reso  :  sets the resonance at th cutoff frequency", false, { "reso_reso", "reso_reso_mod1", "reso_reso_mod2" } },
        { "Spread", "Spread  :  sets the cutoff frequency of the bandpass filter unit2", false, { "reso_sprd", "reso_sprd_mod1", "reso_sprd_mod2" } },
        { "LFO",    "LFO  :  sets the level of modulation from the lfo to bandpass cutoff freq", false, { "reso_lfo_dep", "reso_lfodep_mod1", "reso_lfodep_mod2" } },
        { "EnvF",   "EnvF  :  sets the level of modulation from the envelope follower to bandpass cutoff freq", true, { "reso_envf_dep", "reso_envfdep_mod1", "reso_envfdep_mod2" } },
    };

    struct BoxRow
    {
        const char* name;
        const char* tooltip;
        const char* parameterId;
    };

    // Row i names, tooltips and binds bpKnobs[i], which resized places at layout.bpKnobs[i].
    const BoxRow bpRows[] = {
        { "BP1", "BP1  :  sets the cutoff frequency of the bandpass filter unit1", "reso_bp1" },
        { "BP2", "BP2  :  sets the cutoff frequency of the bandpass filter unit2", "reso_bp2" },
        { "BP3", "BP3  :  sets the cutoff frequency of the bandpass filter unit3", "reso_bp3" },
    };

    // Row i serves envBoxes[i], whose caption cell shows envCellTexts[i], so the three tables must
    // keep the same order.
    const BoxRow envRows[] = {
        { "Attack",  "Attack  :   sets the attack time of the envelope follower", "reso_envf_atk" },
        { "Release", "Release  :   sets the release time of the envelope follower", "reso_envf_rel" },
        { "Gain",    "Gain  :  controls the gain level of the envelope follower output", "reso_envf_gain" },
    };

    // Index i goes to sectionLabels[i] and layout.sectionLabels[i], which calcLayout orders LFO,
    // EnvF, Drive.
    const char* const sectionTexts[] = { "LFO", "EnvF", "Drive" };
    const char* const lfoCellTexts[] = { "Wave", "Rate", "Phase" };
    const char* const envCellTexts[] = { "Attack", "Release", "Gain" };

    /** Three cells side by side from x, with the control under each. */
    void layoutCellRow (int x, juce::Rectangle<int> row, int cellWidth, int cellHeight, int gap, int drop,
                        std::array<juce::Rectangle<int>, 3>& cells, std::array<juce::Rectangle<int>, 3>& controls)
    {
        // Three cells span 3 * cellWidth + 2 * gap starting at the x the caller passes. Each
        // control starts drop pixels below its cell and is stretched down to the row's bottom.
        for (size_t i = 0; i < 3; ++i)
        {
            cells[i] = { x, row.getY(), cellWidth, cellHeight };
            controls[i] = cells[i].withY (cells[i].getBottom() + drop).withBottom (row.getBottom());
            x += cellWidth + gap;
        }
    }
}

VoSkein_FilterMode_Reso::VoSkein_FilterMode_Reso (juce::AudioProcessorValueTreeState& state)
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    for (size_t i = 0; i < bpKnobs.size(); ++i)
        setupKnob (bpKnobs[i], &normalKnobLook, bpRows[i].name, bpRows[i].tooltip);
    // The attachments are made in a second loop, after every knob has been set up.
    for (size_t i = 0; i < bpKnobs.size(); ++i)
        sliderAttachments.add (new SliderAttachment (state, bpRows[i].parameterId, bpKnobs[i]));

    addAndMakeVisible (modeSelector);
    // The routing selector is bound to "reso_mode". timerCallback reads its index to pick the
    // routing caption.
    modeSelector.attachParameter (state, "reso_mode");

    // Creates one knob unit per unitRows entry and collects them in knobUnits; the IDs are stored
    // in unitIds.
    addKnobUnits (*this, state, unitRows, knobUnits, unitIds);

    for (size_t i = 0; i < sectionLabels.size(); ++i)
        VoSkein_PanelParts::setupSectionCaption (*this, sectionLabels[i], sectionLabelLook, sectionTexts[i]);

    setupComboBox (*this, lfoWaveCombo, comboLook, "LFO Wave", "Waveform  :  set the waveform of the lfo", baseColour);
    setupComboBox (*this, lfoSyncRateCombo, comboLook, "LFO SyncRate", "Sync Speed  :  set the bpm synced lfo speed", baseColour);
    addWaveItems (lfoWaveCombo);
    addSyncRateItems (lfoSyncRateCombo);

    setupNumberBox (*this, lfoRateBox, numberBoxLook, "LFO Rate", "Rate  :  set the lfo speed");
    setupNumberBox (*this, lfoPhaseBox, numberBoxLook, "Percent", "Phase  :  set the start points of lfo waveform");

    setupSyncToggle (*this, lfoSyncButton, flatButtonLook, baseColour, 0.0f);

    for (size_t i = 0; i < envBoxes.size(); ++i)
        setupNumberBox (*this, envBoxes[i], numberBoxLook, envRows[i].name, envRows[i].tooltip);
    setupNumberBox (*this, driveLevelBox, numberBoxLook, "Gain", "Level  :  control the drive level");

    // These four colours are set again in updateColours. A change here must be made there too, or
    // a colour change will undo it.
    driveOnOffButton.setLookAndFeel (&powerButtonLook);
    driveOnOffButton.setTooltip ("Drive OnOff  :   switches drive process on/off");
    driveOnOffButton.setClickingTogglesState (true);
    driveOnOffButton.setColour (juce::TextButton::buttonOnColourId, baseColour.brighter (0.15f));
    driveOnOffButton.setColour (juce::TextButton::buttonColourId, blackColour);
    driveOnOffButton.setColour (juce::TextButton::textColourOnId, baseColour);
    driveOnOffButton.setColour (juce::TextButton::textColourOffId, baseColour.withAlpha (0.7f));
    addAndMakeVisible (driveOnOffButton);

    setupNumberBox (*this, cfSmoothBox, numberBoxLook, "Cutoff Smooth", "Smooth  :   controls the cutoff change smoothness");

    // Every control is set up before the attachments are made, so each attachment binds a control
    // that is already configured.
    sliderAttachments.add (new SliderAttachment (state, "reso_lfo_rate", lfoRateBox));
    sliderAttachments.add (new SliderAttachment (state, "reso_lfo_phase", lfoPhaseBox));
    for (size_t i = 0; i < envBoxes.size(); ++i)
        sliderAttachments.add (new SliderAttachment (state, envRows[i].parameterId, envBoxes[i]));
    sliderAttachments.add (new SliderAttachment (state, "reso_drive_drive", driveLevelBox));
    sliderAttachments.add (new SliderAttachment (state, "reso_cfsmooth", cfSmoothBox));

    driveOnOffAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "reso_drive_onoff", driveOnOffButton);
    lfoSyncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "reso_lfo_sync", lfoSyncButton);
    lfoWaveAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "reso_lfo_wave", lfoWaveCombo);
    lfoSyncRateAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "reso_lfo_syncrate", lfoSyncRateCombo);

    // Runs after lfoSyncAttachment exists. The attachment has by then put the stored sync state on
    // the button, so the first display matches the parameter, not the button's default.
    showRateForSync (lfoSyncButton, lfoRateBox, lfoSyncRateCombo);

    // Polls the routing selector twice a second. A selector change reaches the caption within
    // about half a second.
    startTimer (500);
    setOpaque (true);
}

VoSkein_FilterMode_Reso::~VoSkein_FilterMode_Reso()
{
    // Stops the polling before the members that timerCallback and paint read are destroyed.
    stopTimer();
}

void VoSkein_FilterMode_Reso::timerCallback()
{
    const auto index = modeSelector.getCurrentIndex();

    // Repaints only when the index changes, so most ticks cost one comparison.
    if (index != lastModeIndex)
    {
        lastModeIndex = index;
        repaint();
    }
}

// Only the button whose component ID equals syncToggleId is handled; any other button reporting
// here is ignored.
void VoSkein_FilterMode_Reso::buttonClicked (juce::Button* button)
{
    // The attachment reports host and preset changes of the toggle as clicks too.
    if (button->getComponentID() == syncToggleId)
        showRateForSync (*button, lfoRateBox, lfoSyncRateCombo);
}

void VoSkein_FilterMode_Reso::updateColours()
{
    for (auto& knob : bpKnobs)
        VoSkein_PanelParts::setKnobColours (knob, baseColour, baseColour);

    for (auto* unit : knobUnits)
        unit->setBaseColour (baseColour);
    modeSelector.setBaseColour (baseColour);

    colourSyncToggle (lfoSyncButton, baseColour, 0.0f);
    colourComboBox (lfoWaveCombo, baseColour);
    colourComboBox (lfoSyncRateCombo, baseColour);
    colourPopupMenus (comboLook, baseColour);

    // Every number box of the panel is listed here. A new box must be added to this list, or it
    // keeps its old colour.
    for (auto* box : { &lfoRateBox, &lfoPhaseBox, &cfSmoothBox, &envBoxes[0], &envBoxes[1], &envBoxes[2], &driveLevelBox })
        colourNumberBox (*box, baseColour);

    driveOnOffButton.setColour (juce::TextButton::buttonOnColourId, baseColour.brighter (0.15f));
    driveOnOffButton.setColour (juce::TextButton::buttonColourId, blackColour);
    driveOnOffButton.setColour (juce::TextButton::textColourOnId, baseColour);
    driveOnOffButton.setColour (juce::TextButton::textColourOffId, baseColour.withAlpha (0.7f));

    repaint();
}

void VoSkein_FilterMode_Reso::calcLayout()
{
    storeLocalBounds();
    const auto w = localBounds.getWidth(), h = localBounds.getHeight();

    // The strip gets the remainder of h after the 70 % knob area, so the two parts add up to
    // exactly h whatever the rounding.
    const auto stripHeight = h - scaled (h, 0.7f);
    const auto top = localBounds.withHeight (stripHeight);
    const auto knobAreaHeight = h - stripHeight;
    const juce::Rectangle<int> knobArea (0, stripHeight, w, knobAreaHeight);

    separatorPath.clear();
    // One horizontal line at the strip/knob-area border, stroked in paint.
    separatorPath.startNewSubPath (0.0f, (float) stripHeight);
    separatorPath.lineTo ((float) w, (float) stripHeight);

    // Top strip: three captioned sections.
    const auto lfoLabel = top.reduced (scaled (w, 0.01f), scaled (stripHeight, 0.09f))
                             .withTrimmedRight (scaled (w, 0.895f))
                             .withBottom (scaled (stripHeight, 0.43f))
                             .withX (scaled (w, 0.013f));

    // One row for all three sections. It starts just right of the LFO caption and ends at 38 % of
    // the width, and all cells and controls take their y and height from it.
    const auto row = top.reduced (scaled (stripHeight, 0.2f))
                        .withX (lfoLabel.getRight() + scaledGap (w, 0.01f))
                        .withRight (scaled (w, 0.38f))
                        .withBottom (scaled (stripHeight, 0.86f));

    const auto cellWidth = scaled (row.getWidth(), 0.31f);
    const auto cellHeight = row.getHeight() - scaled (row.getHeight(), 0.62f);
    const auto cellGap = scaledGap (row.getWidth(), 0.03f);
    const auto drop = scaledGap (row.getHeight(), 0.18f);
    const auto labelGap = scaled (w, 0.018f);
    const auto cellIndent = scaled (w, 0.016f);

    // Centres the LFO cells in the row. Example: width 300, cells of 93 and gaps of 9 give (300 -
    // 18 - 279) / 2 = 1 pixel of left offset.
    layoutCellRow (row.getX() + (row.getWidth() - 2 * cellGap - 3 * cellWidth) / 2, row,
                   cellWidth, cellHeight, cellGap, drop, layout.lfoCells, layout.lfoControls);

    // The sync toggle is the LFO caption shrunk by 10 % on each side, then moved to sit below the
    // caption.
    layout.lfoSync = lfoLabel.reduced (scaled (lfoLabel.getWidth(), 0.1f), scaled (lfoLabel.getHeight(), 0.1f));
    layout.lfoSync = layout.lfoSync.withY (lfoLabel.getBottom() + scaled (stripHeight, 0.15f));

    // The EnvF section starts labelGap right of the last LFO control. Its cells start cellIndent
    // right of its caption, so the sections line up one after another.
    const auto envLabel = lfoLabel.withX (layout.lfoControls[2].getRight() + labelGap);
    layoutCellRow (envLabel.getRight() + cellIndent, row, cellWidth, cellHeight, cellGap, drop,
                   layout.envCells, layout.envControls);

    const auto driveLabel = lfoLabel.withX (layout.envControls[2].getRight() + labelGap);
    // The drive cell and level box reuse the size of the first LFO cell and control, moved to the
    // drive section.
    layout.driveCell = layout.lfoCells[0].withX (driveLabel.getRight() + cellIndent);
    layout.driveLevel = layout.lfoControls[0].withX (layout.driveCell.getX());

    const auto side = driveLabel.getHeight();
    // A square with sides equal to the caption height, centred under the drive caption and around
    // 72 % of the strip height. Example: caption x 500, width 40, height 20 gives x = 500 + 20 -
    // 10 = 510.
    layout.driveOnOff = { driveLabel.getX() + driveLabel.getWidth() / 2 - side / 2,
                          scaled (stripHeight, 0.72f) - side / 2, side, side };

    layout.sectionLabels = { lfoLabel, envLabel, driveLabel };

    // Knob area: band-pass knobs, routing selector and caption, knob units.
    const auto bpX = scaled (w, 0.295f);
    // bpX is cut from both sides, so the knob block sits centred. The three scaled slices of
    // knobAreaHeight taken off its height leave room below for the selector and caption.
    const juce::Rectangle<int> bpArea (bpX, knobArea.getY() + scaledGap (knobAreaHeight, 0.07f), w - 2 * bpX,
                                       (knobAreaHeight - 2 * scaled (knobAreaHeight, 0.12f)) - scaled (knobAreaHeight, 0.23f));
    const auto bpWidth = scaled (bpArea.getWidth(), 0.31f);
    const auto bpGap = scaled (bpArea.getWidth(), 0.05f);
    // Centres the three knobs in bpArea the same way layoutCellRow callers centre cells.
    auto bpKnobX = bpArea.getX() + (bpArea.getWidth() - 2 * bpGap - 3 * bpWidth) / 2;

    for (auto& knob : layout.bpKnobs)
    {
        knob = { bpKnobX, bpArea.getY(), bpWidth, bpArea.getHeight() };
        bpKnobX += bpWidth + bpGap;
    }

    const auto selectorInset = scaled (w, 0.009f);
    // The selector spans bpArea minus a small inset on each side and sits just below the knobs.
    layout.modeSelector = { bpArea.getX() + selectorInset,
                            bpArea.getBottom() + scaled (bpArea.getHeight(), 0.06f),
                            bpArea.getWidth() - 2 * selectorInset,
                            scaled (knobAreaHeight, 0.196f) };

    // The routing caption fills the space from just under the selector down to 98.3 % of the panel
    // height.
    layout.routingCaption = layout.modeSelector.withY (layout.modeSelector.getBottom() + scaledGap (knobAreaHeight, 0.03f))
                                               .withBottom (scaled (h, 0.983f));

    const auto blockInset = scaled (knobAreaHeight, 0.09f);
    const auto blockTrim = scaled (knobAreaHeight, 0.25f);
    // The left block fills the room left of the knob block, blockInset in from each side.
    // rightBlock is the same size, blockInset right of the third knob.
    const juce::Rectangle<int> leftBlock (blockInset, knobArea.getY() + blockTrim, bpArea.getX() - 2 * blockInset,
                                          knobAreaHeight - 2 * blockTrim);
    const auto rightBlock = leftBlock.withX (layout.bpKnobs[2].getRight() + blockInset);
    const auto unitWidth = scaled (leftBlock.getWidth(), 0.48f);
    const auto unitGap = scaledGap (leftBlock.getWidth(), 0.06f);
    // Centres two units and their gap inside a block. The same offset serves both blocks because
    // they are the same width.
    const auto offset = static_cast<int> (static_cast<float> (leftBlock.getWidth() - 2 * unitWidth - unitGap) * 0.5f);

    int unit = 0;
    // Fills units left block first, two per block, so the order is Reso, Spread, LFO, EnvF,
    // matching unitRows.
    for (const auto& block : { leftBlock, rightBlock })
        for (int k = 0; k < 2; ++k)
            layout.units[(size_t) unit++] = block.withX (block.getX() + offset + k * (unitWidth + unitGap)).withWidth (unitWidth);

    const auto reso = layout.units[0], spread = layout.units[1];
    // The smoothing box spans from Reso's left edge to Spread's right edge, under both units, down
    // to 96.5 % of the height.
    layout.cfSmooth = juce::Rectangle<int>::leftTopRightBottom (reso.getX(), reso.getBottom() + scaledGap (h, 0.06f),
                                                                spread.getRight(), scaled (h, 0.965f));
}

void VoSkein_FilterMode_Reso::resized()
{
    // Every setBounds below reads the layout, so it must be recomputed first.
    calcLayout();

    sectionLabels[0].setBounds (layout.sectionLabels[0]);
    lfoWaveCombo.setBounds (layout.lfoControls[0]);
    lfoRateBox.setBounds (layout.lfoControls[1]);
    // The rate box and the sync-rate combo share one rectangle. showRateForSync, called at
    // construction and on each sync click, is what tells them apart.
    lfoSyncRateCombo.setBounds (layout.lfoControls[1]);
    lfoPhaseBox.setBounds (layout.lfoControls[2]);
    lfoSyncButton.setBounds (layout.lfoSync);
    sectionLabels[1].setBounds (layout.sectionLabels[1]);

    for (size_t i = 0; i < envBoxes.size(); ++i)
        envBoxes[i].setBounds (layout.envControls[i]);

    sectionLabels[2].setBounds (layout.sectionLabels[2]);
    driveLevelBox.setBounds (layout.driveLevel);
    driveOnOffButton.setBounds (layout.driveOnOff);

    for (size_t i = 0; i < bpKnobs.size(); ++i)
        bpKnobs[i].setBounds (layout.bpKnobs[i]);

    modeSelector.setBounds (layout.modeSelector);

    // Relies on knobUnits holding at most the four units that layout.units has room for.
    for (int i = 0; i < knobUnits.size(); ++i)
        knobUnits[i]->setBounds (layout.units[(size_t) i]);

    cfSmoothBox.setBounds (layout.cfSmooth);
}

void VoSkein_FilterMode_Reso::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (blackColour);
    g.strokePath (separatorPath, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // Caption text height is 68 % of the cell height, truncated to whole points.
    const auto cellPoints = (float) (int) ((float) layout.lfoCells[0].getHeight() * 0.68f);
    for (size_t i = 0; i < 3; ++i)
    {
        paintCaptionCell (g, *this, layout.lfoCells[i], lfoCellTexts[i], cellPoints);
        paintCaptionCell (g, *this, layout.envCells[i], envCellTexts[i], cellPoints);
    }
    paintCaptionCell (g, *this, layout.driveCell, "Level", cellPoints);

    g.setColour (juce::Colour (0xffb0b0b0));
    g.setFont (VoCLAF_Base::fontWithPointHeight ("Bold", true, (float) (int) ((float) layout.routingCaption.getHeight() * 0.6f)));
    // The clamp keeps a selector index outside 0 to 2 from reading past the three captions.
    g.drawFittedText (routingCaptions[(size_t) juce::jlimit (0, 2, lastModeIndex)], layout.routingCaption,
                      juce::Justification::centred, 1, 0.3f);
}
