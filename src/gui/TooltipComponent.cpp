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
    setText (getTipFor (under), juce::dontSendNotification);
}
