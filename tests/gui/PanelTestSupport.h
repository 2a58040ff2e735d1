#pragma once

// Helpers for the panel tests: a processor for its parameter state, finding controls in a
// panel by tooltip or component ID, noting what every control shows, and setting
// parameters the way a host does.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "MessageLoop.h"
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

#include <atomic>
#include <functional>
#include <map>
#include <vector>

namespace VoPanelTest
{
    /** Every component below root (root itself excluded), depth first. */
    inline void forEachDescendant (juce::Component& root, const std::function<void (juce::Component&)>& visit)
    {
        for (auto* child : root.getChildren())
        {
            visit (*child);
            forEachDescendant (*child, visit);
        }
    }

    inline std::vector<juce::Component*> findAll (juce::Component& root, const std::function<bool (juce::Component&)>& match)
    {
        std::vector<juce::Component*> found;
        forEachDescendant (root, [&] (juce::Component& c) { if (match (c)) found.push_back (&c); });
        return found;
    }

    inline juce::String tooltipOf (juce::Component& c)
    {
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&c))
            return client->getTooltip();
        return {};
    }

    inline std::vector<juce::Component*> withTooltip (juce::Component& root, const juce::String& tooltip)
    {
        return findAll (root, [&] (juce::Component& c) { return tooltipOf (c) == tooltip; });
    }

    inline std::vector<juce::Component*> withComponentId (juce::Component& root, const juce::String& id)
    {
        return findAll (root, [&] (juce::Component& c) { return c.getComponentID() == id; });
    }

    template <typename Type>
    Type* findFirst (juce::Component& root)
    {
        for (auto* c : findAll (root, [] (juce::Component& x) { return dynamic_cast<Type*> (&x) != nullptr; }))
            return dynamic_cast<Type*> (c);
        return nullptr;
    }

    inline juce::TextButton* buttonWithText (juce::Component& root, const juce::String& text)
    {
        for (auto* c : findAll (root, [&] (juce::Component& x)
                                { auto* b = dynamic_cast<juce::TextButton*> (&x); return b != nullptr && b->getButtonText() == text; }))
            return dynamic_cast<juce::TextButton*> (c);
        return nullptr;
    }

    /** What a control shows: a slider's value, a combo box's item, a button's state. */
    inline juce::String shownState (juce::Component& c)
    {
        if (auto* s = dynamic_cast<juce::Slider*> (&c))
            return juce::String (s->getValue(), 6);
        if (auto* combo = dynamic_cast<juce::ComboBox*> (&c))
            return juce::String (combo->getSelectedId());
        if (auto* b = dynamic_cast<juce::Button*> (&c))
            return b->getToggleState() ? "on" : "off";
        return {};
    }

    using Snapshot = std::map<juce::Component*, juce::String>;

    inline Snapshot snapshot (juce::Component& root)
    {
        Snapshot s;
        forEachDescendant (root, [&] (juce::Component& c) { s[&c] = shownState (c); });
        return s;
    }

    inline std::vector<juce::Component*> changedBetween (const Snapshot& before, const Snapshot& after)
    {
        std::vector<juce::Component*> changed;
        for (const auto& [c, state] : after)
            if (before.count (c) == 0 || before.at (c) != state)
                changed.push_back (c);
        return changed;
    }

    inline bool isSelfOrInside (juce::Component* c, juce::Component* container)
    {
        return c == container || container->isParentOf (c);
    }

    /** A processor whose parameter state the panels bind to. */
    struct ProcessorFixture
    {
        Zivezuz_idurUrezeVuzivurav processor;
        juce::AudioProcessorValueTreeState& state = processor.getParameterState();

        juce::RangedAudioParameter& parameter (const juce::String& id)
        {
            auto* p = state.getParameter (id);
            if (p == nullptr)
                throw std::runtime_error (("no parameter " + id).toStdString());
            return *p;
        }

        float realValue (const juce::String& id) { return state.getRawParameterValue (id)->load(); }

        /** Sets the parameter as a host's automation does, on the calling thread. */
        void hostSets (const juce::String& id, float realValue)
        {
            auto& p = parameter (id);
            p.setValueNotifyingHost (p.convertTo0to1 (realValue));
        }

        /** A real value that differs from the current one and that the control can show. */
        float anotherValue (const juce::String& id)
        {
            auto& p = parameter (id);
            const auto end = p.getNormalisableRange().end;
            const auto now = realValue (id);
            return now >= 0.5f * end ? 0.25f * end : end;
        }
    };

    /** Counts the parameter changes that reach the processor's parameters. */
    struct ChangeCounter : juce::AudioProcessorParameter::Listener
    {
        explicit ChangeCounter (juce::AudioProcessor& p) : processor (p)
        {
            for (auto* param : processor.getParameters())
                param->addListener (this);
        }

        ~ChangeCounter() override
        {
            for (auto* param : processor.getParameters())
                param->removeListener (this);
        }

        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}

        juce::AudioProcessor& processor;
        std::atomic<int> changes { 0 };
    };
}
