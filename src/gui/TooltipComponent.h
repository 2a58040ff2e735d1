#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's status line: shows the tooltip of the control under the mouse instead
    of a pop-up tooltip window, when that control belongs to the line's parent (the
    editor); over anything else it stays empty. */
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    TooltipComponent();
    ~TooltipComponent() override;

    /** The tooltip of a tooltip client that no modal window blocks; otherwise empty. */
    virtual juce::String getTipFor (juce::Component* component);

    void timerCallback() override;

    static constexpr int pollIntervalMs = 123;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
