#include "gui/Zivezuz_idurUrezeVuzivuravEditor.h"
#include "gui/VoOpenGLAvailability.h"

namespace
{
    struct RandomizeButton
    {
        const char* id;
        int kind, group;
    };

    // Groups 2 to 5 are columns the product shows but does not use.
    const RandomizeButton randomizeButtons[] = {
        { "rnd_filt", 0, 0 }, { "clr_filt", 1, 0 }, { "rnd_amp", 0, 1 }, { "clr_amp", 1, 1 },
        { "rnd_mod1", 0, 2 }, { "clr_mod1", 1, 2 }, { "rnd_mod2", 0, 3 }, { "clr_mod2", 1, 3 },
        { "rnd_fx1", 0, 4 },  { "clr_fx1", 1, 4 },  { "rnd_fx2", 0, 5 },  { "clr_fx2", 1, 5 },
    };

    struct ColourEntry
    {
        int id;
        juce::uint32 argb;
    };

    const ColourEntry defaultLookColours[] = {
        { juce::AlertWindow::backgroundColourId, 0xb0040404 },
        { juce::AlertWindow::textColourId, 0xbbffffff },
        { juce::AlertWindow::outlineColourId, 0x80ffffff },
        { juce::TextButton::buttonColourId, 0x0035e3c3 },
        { juce::TextButton::buttonOnColourId, 0x0035e3c3 },
        { juce::TextButton::textColourOffId, 0xbbffffff },
        { juce::TextButton::textColourOnId, 0x00e9fcf8 },
        { juce::PopupMenu::backgroundColourId, 0xbb000000 },
        { juce::PopupMenu::textColourId, 0xffaaaaaa },
        { juce::PopupMenu::highlightedTextColourId, 0xff010101 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff9f9f9f },
        { juce::BubbleComponent::backgroundColourId, 0xa0000000 },
        { juce::BubbleComponent::outlineColourId, 0x50ffffff },
    };
}

Zivezuz_idurUrezeVuzivuravEditor::Zivezuz_idurUrezeVuzivuravEditor (Zivezuz_idurUrezeVuzivurav& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      VoMainMenuHandler (*this, processorToEdit)
{
    for (const auto& b : randomizeButtons)
        rndButtonMap.set (b.id, { b.kind, b.group });

    previousDefaultLook = &juce::LookAndFeel::getDefaultLookAndFeel();
    VoCLAF_Base::setDefaultLookAndFeel (&mainLook);
    for (const auto& c : defaultLookColours)
        mainLook.setColour (c.id, juce::Colour (c.argb));

    mainPanel = std::make_unique<VoSkein_GuiMain> (pluginProcessor.getParameterState(), this, this,
                                                   pluginProcessor.getPresetNameValue(),
                                                   pluginProcessor.getBaseColourString());
    addAndMakeVisible (*mainPanel);

    for (int channel = 0; channel < 2; ++channel)
    {
        mainPanel->setInputMeterValue (pluginProcessor.getInputMeterValue (channel), channel);
        mainPanel->setOutputMeterValue (pluginProcessor.getOutputMeterValue (channel), channel);
    }

    resizerCorner = std::make_unique<juce::ResizableCornerComponent> (this, &boundsConstrainer);
    addAndMakeVisible (*resizerCorner);

    boundsConstrainer.setSizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    boundsConstrainer.setFixedAspectRatio (juce::jmax (0.0, static_cast<double> (designAspectRatio)));

    // The host asks the editor's constrainer before it resizes the window.
    setConstrainer (&boundsConstrainer);

    addAndMakeVisible (tooltipLine);
    tooltipLine.setLookAndFeel (&tooltipLook);
    tooltipLine.setJustificationType (juce::Justification::centredLeft);
    tooltipLine.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    tooltipLine.setColour (juce::Label::textColourId, juce::Colour (0xafffffff));

    fillButtonActions();
    fillMenuActions();

    // A display without OpenGL (no GLX, or a context refused) would end the host once the
    // context attaches.
    openGLUsable = VoOpenGLAvailability::onThisDisplay();

    if (pluginProcessor.openGLEnabled)
        enableOpenGL();

    const auto [width, height] = pluginProcessor.getWindowSize();
    const auto size = constrainToLimits (width, height);
    setSize (size.x, size.y);

    // Opening the editor is no change of size worth writing to the settings.
    stopTimer (sizeSaveTimer);
}

Zivezuz_idurUrezeVuzivuravEditor::~Zivezuz_idurUrezeVuzivuravEditor()
{
    stopTimer (sizeSaveTimer);

    if (mainPanel != nullptr)
        pluginProcessor.setBaseColourString (mainPanel->baseColourToString());

    // Another instance's editor may be open too: its look stays or comes back.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &mainLook)
        VoCLAF_Base::setDefaultLookAndFeel (previousDefaultLook.get());

    openGLContext.detach();
    tooltipLine.setLookAndFeel (nullptr);
}

juce::Point<int> Zivezuz_idurUrezeVuzivuravEditor::constrainToLimits (int width, int height)
{
    if (width >= minWidth && width <= maxWidth && height >= minHeight && height <= maxHeight)
        return { width, height };

    // A hand-edited or damaged settings file still gives a usable window.
    const auto w = juce::jlimit (minWidth, maxWidth, width);
    const auto h = juce::jlimit (minHeight, maxHeight, juce::roundToInt (static_cast<float> (w) / designAspectRatio));
    return { w, h };
}

void Zivezuz_idurUrezeVuzivuravEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

juce::Rectangle<int> Zivezuz_idurUrezeVuzivuravEditor::fitToAspectRatio (juce::Rectangle<int> area)
{
    const auto w = static_cast<float> (area.getWidth());
    const auto h = static_cast<float> (area.getHeight());

    // Within a pixel either way: what a host's or the framework's rounding leaves.
    if (std::abs (w - h * designAspectRatio) < 1.0f || std::abs (h - w / designAspectRatio) < 1.0f)
        return area;

    if (w > h * designAspectRatio)
        return area.withSizeKeepingCentre (juce::roundToInt (h * designAspectRatio), area.getHeight());

    return area.withSizeKeepingCentre (area.getWidth(), juce::roundToInt (w / designAspectRatio));
}

void Zivezuz_idurUrezeVuzivuravEditor::calcEditorLayout()
{
    // Everything is laid out in the ratio-true picture area, never off the ratio.
    mainPanelArea = fitToAspectRatio (getLocalBounds());

    const auto w = mainPanelArea.getWidth();
    const auto h = mainPanelArea.getHeight();
    const auto scaled = [] (int length, float factor) { return VoSkein_GuiCommon::scaled (length, factor); };
    const auto gap = [] (int length, float factor) { return VoSkein_GuiCommon::scaledGap (length, factor); };

    const auto left = scaled (w, 0.011f);
    tooltipArea = juce::Rectangle<int>::leftTopRightBottom (left, scaled (h, 0.95f), scaled (w, 0.618f), scaled (h, 0.988f));

    // The line starts after a gap, a free square for the information icon and a second gap.
    tooltipArea.setX (left + gap (w, 0.004f) + tooltipArea.getHeight() + gap (w, 0.008f));
    tooltipArea.translate (mainPanelArea.getX(), mainPanelArea.getY());
}

void Zivezuz_idurUrezeVuzivuravEditor::resized()
{
    // Some hosts size the window without asking (a VST2 host has no way to ask): a size
    // outside the limits is taken back, so none is shown or stored.
    const juce::Point<int> imposed (getWidth(), getHeight());
    const auto allowed = constrainToLimits (imposed.x, imposed.y);
    if (allowed != imposed)
    {
        setSize (allowed.x, allowed.y);
        askHostOnce (imposed);
        return;
    }

    calcEditorLayout();

    if (mainPanel != nullptr)
        mainPanel->setBounds (mainPanelArea);

    tooltipLine.setBounds (tooltipArea);

    if (resizerCorner != nullptr)
    {
        const auto side = juce::roundToInt (static_cast<float> (mainPanelArea.getWidth()) * 0.0182f);
        resizerCorner->setBounds (mainPanelArea.getRight() - side, mainPanelArea.getBottom() - side, side, side);
    }

    startTimer (sizeSaveTimer, sizeSaveDelayMs);

    // A host that sizes its window off the ratio without asking (its frame dragged) is
    // asked for the ratio-true size.
    if (mainPanelArea != getLocalBounds())
        askHostOnce (imposed);
}

void Zivezuz_idurUrezeVuzivuravEditor::askHostOnce (juce::Point<int> imposedSize)
{
    // Once the host's own resize has finished; a host that keeps its size is not asked again.
    if (imposedSize == askedAboutSize)
        return;

    askedAboutSize = imposedSize;
    juce::Component::SafePointer<Zivezuz_idurUrezeVuzivuravEditor> safeThis (this);
    juce::MessageManager::callAsync ([safeThis] { if (safeThis != nullptr) safeThis->askHostForAllowedSize(); });
}

void Zivezuz_idurUrezeVuzivuravEditor::askHostForAllowedSize()
{
    const auto picture = fitToAspectRatio (getLocalBounds());
    auto* parent = getParentComponent();

    // The plug-in wrappers pass a change of the editor's size on to the host. Inside a
    // host window that keeps its size, the editor then sits centred in it at the ratio.
    if (picture != getLocalBounds())
    {
        if (parent != nullptr)
            setBounds (picture + getPosition());
        else
            setSize (picture.getWidth(), picture.getHeight());

        return;
    }

    // A size outside the limits was taken back while the wrapper was sizing the editor,
    // which it does not pass on then; told of the editor's bounds now, it does.
    if (parent != nullptr && (parent->getWidth() != getWidth() || parent->getHeight() != getHeight()))
        parent->childBoundsChanged (this);
}

void Zivezuz_idurUrezeVuzivuravEditor::parentSizeChanged()
{
    // A wrapper that its host resizes while the wrapper passes on the editor's own request
    // does not place the editor again: it stays centred here.
    if (auto* parent = getParentComponent())
        if (getWidth() <= parent->getWidth() && getHeight() <= parent->getHeight())
            setTopLeftPosition (parent->getLocalBounds().withSizeKeepingCentre (getWidth(), getHeight()).getPosition());
}

void Zivezuz_idurUrezeVuzivuravEditor::timerCallback (int timerId)
{
    if (timerId != sizeSaveTimer)
        return;

    stopTimer (sizeSaveTimer);
    pluginProcessor.setWindowSize (mainPanelArea.getWidth(), mainPanelArea.getHeight());
    pluginProcessor.saveSettings();
}

//==============================================================================
void Zivezuz_idurUrezeVuzivuravEditor::fillButtonActions()
{
    // Menus answer later; the handler calls back only while the editor exists.
    const auto runResult = [this] (int result)
    {
        if (result > 0)
            handleMenuResult (result);
    };

    const auto step = [this] (PresetStep direction)
    {
        const auto id = stepPreset (direction, pluginProcessor.getCurrentPresetPath(), pluginProcessor.getPresetLocation());

        if (id >= 1 && id <= presetPaths.size())
            handleMenuResult (id);
    };

    buttonActions = {
        { "save",   [this] (juce::Button&) { handleMenuResult (menuSave); } },
        { "saveas", [this] (juce::Button&) { handleMenuResult (menuSaveAs); } },
        { "undo",   [this] (juce::Button&) { pluginProcessor.undo(); } },
        { "redo",   [this] (juce::Button&) { pluginProcessor.redo(); } },
        { "menu",   [this, runResult] (juce::Button& b)
                    {
                        showMainMenu (getBounds(), &b, pluginProcessor.openGLEnabled, runResult, openGLUsable);
                        b.setState (juce::Button::buttonNormal);
                    } },
        { "preset", [this] (juce::Button& b)
                    {
                        const auto location = pluginProcessor.getPresetLocation();
                        juce::Component::SafePointer<Zivezuz_idurUrezeVuzivuravEditor> safeThis (this);

                        if (location.isNotEmpty())
                            showPresetMenu (getBounds(), &b, location, pluginProcessor.getCurrentPresetPath(),
                                            [safeThis] (int result)
                                            {
                                                if (safeThis == nullptr || result <= 0)
                                                    return;

                                                safeThis->handleMenuResult (result);
                                                juce::Component::unfocusAllComponents();
                                            });

                        b.setState (juce::Button::buttonNormal);
                    } },
        { "preset_left",  [step] (juce::Button&) { step (PresetStep::backward); } },
        { "preset_right", [step] (juce::Button&) { step (PresetStep::forward); } },
    };
}

void Zivezuz_idurUrezeVuzivuravEditor::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    const auto id = button->getComponentID();

    if (rndButtonMap.contains (id))
    {
        const auto [kind, group] = rndButtonMap[id];

        if (group == VoParamBase::filterGroup || group == VoParamBase::ampGroup)
            pluginProcessor.randomizeOrClearSection (kind, group);

        return;
    }

    if (const auto action = buttonActions.find (id); action != buttonActions.end())
        action->second (*button);
}
