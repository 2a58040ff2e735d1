#pragma once

#include "VoGeometryCache.h"
#include "lookandfeel/VoCLAF_Base.h"

/** The six looks of the editor's text buttons. Each draws the background and the text;
    the colours come from the button's TextButton colour ids, which the panels set. */

/** A power symbol in the on colour (toggled on) or the button colour; no text. */
class VoCLAF_PowerButton : public VoCLAF_Base
{
public:
    VoCLAF_PowerButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoCLAF_PowerButton)
};

/** A push button: a thin frame, filled with the on colour while held down. */
class VoCLAF_FlatPushButton : public VoCLAF_Base
{
public:
    VoCLAF_FlatPushButton() = default;
    ~VoCLAF_FlatPushButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Rectangle<int> buttonBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoCLAF_FlatPushButton)
};

/** A rounded outline whose text size depends on the caption; for radio selectors and toggles. */
class VoCLAF_FlatButton : public VoCLAF_Base
{
public:
    VoCLAF_FlatButton() = default;
    ~VoCLAF_FlatButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    /** Point height of the text as a fraction of the text area's height, by button text. */
    static float textHeightFactor (const juce::String& buttonText);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoCLAF_FlatButton)
};

/** A dark plate holding an inner plate in the on or button colour. */
class VoCLAF_FlatButton2 : public VoCLAF_Base
{
public:
    VoCLAF_FlatButton2() = default;
    ~VoCLAF_FlatButton2() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Rectangle<float> buttonBoundsF, plateArea, innerPlateArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoCLAF_FlatButton2)
};

/** The menu bar's buttons; the texts "<" and ">" are drawn as triangles. */
class VoCLAF_MenuButton : public VoCLAF_Base
{
public:
    VoCLAF_MenuButton() = default;
    ~VoCLAF_MenuButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    /** How often the geometry has been built: once per change of the button size. */
    int getGeometryBuildCount() const noexcept { return geometryCache.getBuildCount(); }

private:
    void updateGeometry (const juce::Button&);

    VoGeometryCache geometryCache;
    juce::Rectangle<int> buttonBounds, frameArea;
    juce::Rectangle<float> buttonBoundsF;
    juce::Rectangle<int> textArea;
    juce::Path leftArrowPath, rightArrowPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoCLAF_MenuButton)
};

/** A colour swatch with a radial sheen; no text. */
class VoCLAF_ColorButton : public VoCLAF_Base
{
public:
    VoCLAF_ColorButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoCLAF_ColorButton)
};
