#pragma once

#include "lookandfeel/VoCLAF_Base.h"

/** The editor's tooltip status line: a filled strip with bold text whose size follows
    the line's height. */
class VoCLAF_TooltipLabel : public VoCLAF_Base
{
public:
    VoCLAF_TooltipLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** The label's own font, for its text editor; drawLabel chooses its font itself. */
    juce::Font getLabelFont (juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoCLAF_TooltipLabel)
};

/** The panels' section captions: an outlined box with centred text whose size follows
    the caption's height ("Randomizer" a little smaller). */
class VoSkein_CLAF_SectionLabel : public VoCLAF_Base
{
public:
    VoSkein_CLAF_SectionLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_CLAF_SectionLabel)
};
