#pragma once

#include <map>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include "gui/TooltipComponent.h"
#include "gui/VoMainMenuHandler.h"
#include "gui/VoSkein_GuiMain.h"
#include "lookandfeel/VoCLAF_LabelLooks.h"
#include "lookandfeel/VoCLAF_Skein_Main.h"
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

/** The plug-in's editor: the main panel with every section, the tooltip line, a resize
    corner with fixed aspect ratio, and the optional OpenGL renderer.

    Whatever size a host gives it, it draws at its aspect ratio: a size off the ratio gets
    the largest ratio-true picture that fits, centred on the black background, and the
    host is asked once for that size. OpenGL is used only where the display offers it.

    It is the one button listener of the interface and dispatches clicks by component
    ID; every menu id and the Save buttons go through handleMenuResult. Its window size
    is kept in the settings 500 ms after the last resize; opening it writes nothing. */
class Zivezuz_idurUrezeVuzivuravEditor : public juce::AudioProcessorEditor,
                                         public VoMainMenuHandler,
                                         public juce::Slider::Listener,
                                         public juce::Button::Listener,
                                         public juce::Value::Listener,
                                         public juce::ComboBox::Listener,
                                         public juce::AsyncUpdater,
                                         public juce::MultiTimer
{
public:
    explicit Zivezuz_idurUrezeVuzivuravEditor (Zivezuz_idurUrezeVuzivurav& processorToEdit);
    ~Zivezuz_idurUrezeVuzivuravEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override;
    void valueChanged (juce::Value&) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void handleAsyncUpdate() override {}
    void timerCallback (int timerId) override;

    /** Carries out one main-menu id or preset id (1 and up); negative ids do nothing. */
    void handleMenuResult (int id);

    void enableOpenGL();

    /** Whether this display can run the OpenGL renderer (checked when the editor opens).
        Where it cannot, the stored switch is kept but not acted on. */
    bool isOpenGLUsable() const noexcept { return openGLUsable; }

    /** The window peer's engines (none without a peer), then "OpenGL Renderer". */
    juce::StringArray getRenderingEngines() const;
    void setRenderingEngine (int index);
    const juce::OpenGLContext& getOpenGLContext() const noexcept { return openGLContext; }

    void resetWindowSize();

    /** The text of the About box. */
    static juce::String getAboutText();

    /** A size outside the limits brought within them at the fixed aspect ratio; a size
        within them is kept. */
    static juce::Point<int> constrainToLimits (int width, int height);

    /** The largest area at the fixed aspect ratio inside the given one, centred in it; the
        area itself when it is within a pixel of the ratio. */
    static juce::Rectangle<int> fitToAspectRatio (juce::Rectangle<int> area);

    /** Where the main panel is drawn: the whole editor, or the ratio-true part of a size
        a host imposed. */
    juce::Rectangle<int> getPictureArea() const noexcept { return mainPanelArea; }

    VoSkein_GuiMain* getMainPanel() const noexcept { return mainPanel.get(); }
    TooltipComponent& getTooltipLine() noexcept { return tooltipLine; }
    juce::ResizableCornerComponent* getResizerCorner() const noexcept { return resizerCorner.get(); }
    const juce::ComponentBoundsConstrainer& getBoundsConstrainer() const noexcept { return boundsConstrainer; }

    static constexpr int designWidth = 1198, designHeight = 430;
    static constexpr float designAspectRatio = 1198.0f / 430.0f;
    static constexpr int sizeSaveTimer = 0, sizeSaveDelayMs = 500;

    /** Limits: 0.4 and 8 times the design size, products in single precision, truncated. */
    static constexpr int minWidth = static_cast<int> (static_cast<float> (designWidth) * 0.4f);
    static constexpr int minHeight = static_cast<int> (static_cast<float> (designHeight) * 0.4f);
    static constexpr int maxWidth = designWidth * 8, maxHeight = designHeight * 8;

    static constexpr const char* openGLEngineName = "OpenGL Renderer";

private:
    void calcEditorLayout();
    void askHostOnce (juce::Point<int> imposedSize);
    void askHostForAllowedSize();
    void fillButtonActions();
    void fillMenuActions();
    void openPresetFolder();
    void pasteFromClipboard();
    void toggleOpenGL();
    void showMessage (const juce::String& message);

    /** The default look before this editor opened (another instance's editor, perhaps). */
    juce::WeakReference<juce::LookAndFeel> previousDefaultLook;

    VoCLAF_Skein_Main mainLook;
    VoCLAF_TooltipLabel tooltipLook;
    std::unique_ptr<VoSkein_GuiMain> mainPanel;
    juce::Rectangle<int> mainPanelArea, tooltipArea;
    TooltipComponent tooltipLine;
    std::unique_ptr<juce::ResizableCornerComponent> resizerCorner;
    juce::ComponentBoundsConstrainer boundsConstrainer;

    /** Randomize/clear buttons: id to (kind, group). */
    juce::HashMap<juce::String, std::pair<int, int>> rndButtonMap;
    juce::OpenGLContext openGLContext;
    bool openGLUsable = false;

    /** The last size off the ratio or outside the limits that the host was asked to
        change; a host that keeps it is not asked again. */
    juce::Point<int> askedAboutSize;

    std::map<juce::String, std::function<void (juce::Button&)>> buttonActions;
    std::map<int, std::function<void()>> menuActions;

    /** File browsers started, kept until they have finished so that they are reaped. */
    std::vector<std::unique_ptr<juce::ChildProcess>> folderOpeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zivezuz_idurUrezeVuzivuravEditor)
};
