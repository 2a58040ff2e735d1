/*
 * Builds the filter section and keeps exactly one of its two mode panels shown and enabled. Both
 * mode panels are created once and get the same bounds; showCurrentMode picks the one whose index
 * is in currentMode. Every 300 ms the timer reads the mode selector, stores a changed in-range
 * index in currentMode and queues an asynchronous update, whose handler calls showCurrentMode.
 * calcLayout derives every rectangle and divider from fractions of the stored width and height,
 * and resized applies them.
 */
#include "gui/VoSkein_FilterPanelMain.h"

#include "gui/VoSkein_FilterMode_Reso.h"
#include "gui/VoSkein_FilterMode_SVF.h"
#include "gui/VoSkein_PanelControls.h"

VoSkein_FilterPanelMain::VoSkein_FilterPanelMain (juce::AudioProcessorValueTreeState& state)
{
    addAndMakeVisible (modeSelector);
    modeSelector.attachParameter (state);

    // The panels go in SVF then RESO order, which is the index order the selector is compared
    // against.
    modePanels.add (new VoSkein_FilterMode_SVF (state));
    modePanels.add (new VoSkein_FilterMode_Reso (state));
    for (auto* panel : modePanels)
        addAndMakeVisible (panel);

    ampPanPanel = std::make_unique<VoSkein_LevelPanPanel> (state);
    addAndMakeVisible (*ampPanPanel);
    eqPanel = std::make_unique<VoSkein_EqPanel> (state);
    addAndMakeVisible (*eqPanel);

    // Both panels were made visible when added; this first call hides and disables every panel but
    // the one at the selector's index.
    currentMode = modeSelector.getCurrentIndex();
    showCurrentMode();

    VoSkein_PanelControls::setupNumberBox (*this, dryWetKnob, numberBoxLook, "Percent",
                                           "Dry /  Wet  :  sets the balance between input signal and filter output signal");
    dryWetAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "filt_dw", dryWetKnob);

    setOpaque (true);
    // The timer starts last, so its first tick finds the selector, panels and attachment already
    // built.
    startTimer (300);
}

VoSkein_FilterPanelMain::~VoSkein_FilterPanelMain()
{
    // Stopping the timer and cancelling the queued update keeps either callback from running while
    // members are being destroyed.
    stopTimer();
    cancelPendingUpdate();
}

void VoSkein_FilterPanelMain::timerCallback()
{
    // A pending update is left alone: it shows whatever currentMode holds when it runs,
    // so no switch is lost however the ticks fall.
    const auto index = modeSelector.getCurrentIndex();

    // An index outside the panel list is ignored and currentMode keeps its last value. If the
    // selector reads 1 while currentMode is 0, currentMode becomes 1 and one update is queued; the
    // next tick sees equal values and does nothing.
    if (index != currentMode && index >= 0 && index < modePanels.size())
    {
        currentMode = index;
        triggerAsyncUpdate();
    }
}

void VoSkein_FilterPanelMain::handleAsyncUpdate()
{
    showCurrentMode();
}

void VoSkein_FilterPanelMain::showCurrentMode()
{
    for (int i = 0; i < modePanels.size(); ++i)
    {
        // A hidden panel is also disabled, but it stays bound to its parameters.
        const auto shown = (i == currentMode);
        modePanels[i]->setVisible (shown);
        modePanels[i]->setEnabled (shown);
    }
}

void VoSkein_FilterPanelMain::updateColours()
{
    // Each setBaseColour ends in the child's own updateColours, so one call here recolours the
    // whole subtree.
    modeSelector.setBaseColour (baseColour);

    for (auto* panel : modePanels)
        panel->setBaseColour (baseColour);

    ampPanPanel->setBaseColour (baseColour);
    eqPanel->setBaseColour (baseColour);

    VoSkein_PanelControls::colourNumberBox (dryWetKnob, baseColour);
}

void VoSkein_FilterPanelMain::calcLayout()
{
    storeLocalBounds();
    const auto w = localBounds.getWidth(), h = localBounds.getHeight();
    const auto bounds = localBounds;
    const auto boundsF = localBoundsF;

    // With a 1000 x 200 panel: reduced(18, 35) gives x 18, width 964, height 130; trimming 888
    // from the right leaves width 76; withY keeps the size, so the selector is 18, 13, 76 x 130.
    layout.selector = bounds.reduced (scaled (w, 0.018f), scaled (h, 0.178f))
                            .withTrimmedRight (scaled (w, 0.888f))
                            .withY (scaled (h, 0.065f));
    // Continuing that example, the caption starts at 143 + 10 = 153 with height 14, and the
    // dry/wet box at 167 + 8 = 175 with height 17.
    layout.caption = layout.selector.withY (layout.selector.getBottom() + scaledGap (h, 0.05f))
                                    .withHeight (scaled (h, 0.07f));
    layout.dryWet = layout.caption.withY (layout.caption.getBottom() + scaledGap (h, 0.04f))
                                  .withHeight (scaled (h, 0.085f));

    // The mode panel and the third divider both start at this x, 18 + 94 + 1 = 113 in the example.
    const auto modeLeft = layout.selector.getX() + layout.selector.getRight() + 1;
    // At width 1000, amp/pan covers 692..800 and the equaliser fills 800..1000.
    layout.ampPan = bounds.withX (scaled (w, 0.692f)).withWidth (scaled (w, 0.108f));
    layout.eq = layout.ampPan.withX (layout.ampPan.getRight()).withRight (w);
    layout.modePanel = bounds.reduced (2).withX (modeLeft).withRight (layout.ampPan.getX() - 2);

    layout.ampPan = layout.ampPan.reduced (2);
    layout.eq = layout.eq.reduced (2);
    // The mode panel is reduced twice, so it ends up 4 px in from the top and bottom.
    layout.modePanel = layout.modePanel.reduced (2);

    const auto fw = boundsF.getWidth();
    dividerPath.clear();
    // The divider positions are recomputed in float from the same factors, not taken from the
    // truncated int rectangles.
    for (auto x : { fw * 0.692f, fw * 0.692f + fw * 0.108f, (float) modeLeft })
    {
        dividerPath.startNewSubPath (x, boundsF.getY());
        dividerPath.lineTo (x, boundsF.getBottom());
    }

    bottomLinePath.clear();
    bottomLinePath.startNewSubPath (boundsF.getX(), boundsF.getBottom() - 0.5f);
    bottomLinePath.lineTo (boundsF.getRight(), boundsF.getBottom() - 0.5f);
}

void VoSkein_FilterPanelMain::resized()
{
    calcLayout();

    // calcLayout runs first so the bounds below come from the current size.
    modeSelector.setBounds (layout.selector);
    dryWetKnob.setBounds (layout.dryWet);

    for (auto* panel : modePanels)
        panel->setBounds (layout.modePanel);

    ampPanPanel->setBounds (layout.ampPan);
    eqPanel->setBounds (layout.eq);
}

void VoSkein_FilterPanelMain::paint (juce::Graphics& g)
{
    // The rounded background has a 1 px radius, so the black fill shows only at its corners.
    g.fillAll (blackColour);
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (localBoundsF, 1.0f);

    g.setColour (blackColour);
    g.strokePath (dividerPath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.strokePath (bottomLinePath, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The caption font is 68% of the caption height, cut to whole pixels: a height of 14 gives
    // 9.52, then 9.
    VoSkein_PanelControls::paintCaptionCell (g, *this, layout.caption, "Filter Dry/Wet",
                                             (float) (int) ((float) layout.caption.getHeight() * 0.68f));
}
