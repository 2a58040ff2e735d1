#include "gui/TooltipComponent.h"

TooltipComponent::TooltipComponent()
    : juce::Label ("tooltip", {})
{
    // A touch screen has no pointer resting over a control, so the line stays empty.
    if (! juce::Desktop::getInstance().getMainMouseSource().isTouch())
        startTimer (pollIntervalMs);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        if (! component->isCurrentlyBlockedByAnotherModalComponent())
            return client->getTooltip();

    return {};
}

void TooltipComponent::timerCallback()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto* under = source.isMouse() ? source.getComponentUnderMouse() : nullptr;

    // The mouse may be over another window, another instance's editor among them: only
    // the controls of the editor this line belongs to have their tip shown here.
    auto* ownEditor = getParentComponent();

    if (under != nullptr && (ownEditor == nullptr || (under != ownEditor && ! ownEditor->isParentOf (under))))
        under = nullptr;

    setText (getTipFor (under), juce::dontSendNotification);
}
