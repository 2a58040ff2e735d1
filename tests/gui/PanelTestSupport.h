#pragma once

// Helpers for the section-panel tests: a real processor for its parameter tree, host and
// user gestures on the panels' controls, a walk over a panel's controls, a geometry check
// and rendering to PNG under the editor's main look.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "../lookandfeel/LookTestSupport.h"
#include "MessageLoop.h"
#include "lookandfeel/VoCLAF_Skein_Main.h"
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace VoPanelTest
{
    /** The parameter tree of a freshly made processor. */
    struct ProcessorFixture
    {
        Zivezuz_idurUrezeVuzivurav processor;
        juce::AudioProcessorValueTreeState& state = processor.getParameterState();

        juce::RangedAudioParameter& parameter (const juce::String& id)
        {
            auto* p = state.getParameter (id);
            if (p == nullptr)
            {
                ADD_FAILURE() << "no parameter " << id;
                throw std::runtime_error (("no parameter " + id).toStdString());
            }
            return *p;
        }

        /** As a host's automation would. */
        void setFromHost (const juce::String& id, float normalised)
        {
            parameter (id).setValueNotifyingHost (normalised);
        }

        float normalised (const juce::String& id) { return parameter (id).getValue(); }

        float realValue (const juce::String& id) { return state.getRawParameterValue (id)->load(); }

        /** Sets a real value as a host's automation does, on the calling thread. */
        void hostSets (const juce::String& id, float realValue)
        {
            auto& p = parameter (id);
            p.setValueNotifyingHost (p.convertTo0to1 (realValue));
        }

        /** A real value that differs from the current one and that the control can show. */
        float anotherValue (const juce::String& id)
        {
            const auto end = parameter (id).getNormalisableRange().end;
            return realValue (id) >= 0.5f * end ? 0.25f * end : end;
        }
    };

    /** Runs the message loop until every message posted before the call has been
        delivered, and what those post in turn, `depth` times over. Shows that nothing
        happened without waiting for a fixed time. */
    inline void drainMessages (int depth = 3)
    {
        auto done = std::make_shared<bool> (false);
        std::function<void (int)> post = [&post, done] (int level)
        {
            juce::MessageManager::callAsync ([&post, done, level]
            {
                if (level == 0)
                    *done = true;
                else
                    post (level - 1);
            });
        };

        post (depth);
        EXPECT_TRUE (MessageLoop::pumpUntil ([done] { return *done; }));
    }

    /** Every component below `root` of type T, in the order of the component tree. */
    template <typename T>
    std::vector<T*> descendants (juce::Component& root)
    {
        std::vector<T*> found;
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                if (auto* t = dynamic_cast<T*> (child))
                    found.push_back (t);
                walk (*child);
            }
        };
        walk (root);
        return found;
    }

    /** What a control shows: a slider's value or a button's toggle state. */
    inline double shownValue (juce::Component& control)
    {
        if (auto* s = dynamic_cast<juce::Slider*> (&control))
            return s->getValue();
        if (auto* b = dynamic_cast<juce::Button*> (&control))
            return b->getToggleState() ? 1.0 : 0.0;
        ADD_FAILURE() << "not a control: " << control.getName();
        return 0.0;
    }

    /** Drags a rotary knob the way the mouse would, so that the slider's snapping applies:
        straight up by the pixels that move it to `proportion` of its range. */
    inline void dragKnob (juce::Slider& knob, double proportion)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto start = knob.getLocalBounds().getCentre().toFloat();
        const auto pixels = (proportion - knob.valueToProportionOfLength (knob.getValue()))
                            * knob.getMouseDragSensitivity();
        const auto end = start.translated (0.0f, (float) -pixels);
        const auto now = juce::Time::getCurrentTime();

        auto event = [&] (juce::Point<float> at, bool dragged)
        {
            return juce::MouseEvent (source, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                     1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, now, start, now, 1, dragged);
        };

        knob.mouseDown (event (start, false));
        knob.mouseDrag (event (end, true));
        knob.mouseUp (event (end, true));
    }

    /** Checks that a value set by the host reaches `control` and no other control of
        `panel`, then that the user moving `control` (a drag, or a click) sets the parameter. */
    inline void expectBinding (ProcessorFixture& fx, juce::Component& panel, const juce::String& id,
                               juce::Component& control)
    {
        SCOPED_TRACE ("parameter " + id.toStdString());
        auto& parameter = fx.parameter (id);
        std::vector<juce::Component*> controls;
        for (auto* s : descendants<juce::Slider> (panel))
            controls.push_back (s);
        for (auto* b : descendants<juce::Button> (panel))
            controls.push_back (b);

        std::vector<double> before;
        for (auto* c : controls)
            before.push_back (shownValue (*c));

        // Host to control.
        const auto target = parameter.getValue() < 0.5f ? 1.0f : 0.0f;
        fx.setFromHost (id, target);
        const auto expected = (double) parameter.convertFrom0to1 (target);
        EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return shownValue (control) == expected; }))
            << "control shows " << shownValue (control) << " instead of " << expected;

        for (size_t i = 0; i < controls.size(); ++i)
        {
            if (controls[i] == &control)
                continue;

            EXPECT_EQ (shownValue (*controls[i]), before[i])
                << "another control followed: '" << controls[i]->getName() << "' at "
                << controls[i]->getBounds().toString();
        }

        // Control to parameter.
        if (auto* knob = dynamic_cast<juce::Slider*> (&control))
        {
            dragKnob (*knob, 0.25);
            EXPECT_NEAR (parameter.getValue(), 0.25f, 1.0e-4f);
        }
        else if (auto* button = dynamic_cast<juce::Button*> (&control))
        {
            const auto wasOn = button->getToggleState();
            button->triggerClick();
            EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return (parameter.getValue() > 0.5f) != wasOn; }));
        }
    }

    /** Every component below root, depth first, that matches. */
    inline std::vector<juce::Component*> findAll (juce::Component& root, const std::function<bool (juce::Component&)>& match)
    {
        std::vector<juce::Component*> found;
        for (auto* c : descendants<juce::Component> (root))
            if (match (*c))
                found.push_back (c);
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

    template <typename T>
    T* findFirst (juce::Component& root)
    {
        const auto all = descendants<T> (root);
        return all.empty() ? nullptr : all.front();
    }

    inline juce::TextButton* buttonWithText (juce::Component& root, const juce::String& text)
    {
        for (auto* b : descendants<juce::TextButton> (root))
            if (b->getButtonText() == text)
                return b;
        return nullptr;
    }

    /** What any control shows, as text: a slider's value, a combo box's item, a button's state. */
    inline juce::String shownState (juce::Component& c)
    {
        if (auto* combo = dynamic_cast<juce::ComboBox*> (&c))
            return juce::String (combo->getSelectedId());
        if (dynamic_cast<juce::Slider*> (&c) != nullptr || dynamic_cast<juce::Button*> (&c) != nullptr)
            return juce::String (shownValue (c), 6);
        return {};
    }

    using Snapshot = std::map<juce::Component*, juce::String>;

    inline Snapshot snapshot (juce::Component& root)
    {
        Snapshot s;
        for (auto* c : descendants<juce::Component> (root))
            s[c] = shownState (*c);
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

    /** No child sticks out of `panel` and no two visible children overlap. */
    inline void expectChildrenInsideAndApart (juce::Component& panel)
    {
        const auto bounds = panel.getLocalBounds();
        std::vector<juce::Component*> shown;
        for (auto* c : panel.getChildren())
            if (c->isVisible())
                shown.push_back (c);

        for (size_t i = 0; i < shown.size(); ++i)
        {
            EXPECT_FALSE (shown[i]->getBounds().isEmpty()) << shown[i]->getName();
            EXPECT_TRUE (bounds.contains (shown[i]->getBounds()))
                << shown[i]->getName() << " " << shown[i]->getBounds().toString() << " outside " << bounds.toString();

            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE (shown[i]->getBounds().intersects (shown[j]->getBounds()))
                    << shown[i]->getName() << " " << shown[i]->getBounds().toString() << " overlaps "
                    << shown[j]->getName() << " " << shown[j]->getBounds().toString();
        }
    }

    using VoLookTest::near;

    /** Makes the editor's main look the default for the scope, so that the panels draw in
        the embedded typefaces. */
    struct MainLookScope
    {
        VoCLAF_Skein_Main look;
        VoLookTest::DefaultLookScope scope { look };
    };

    /** Renders a panel at the given size into VO_RENDER_DIR/<name>.png and returns the image. */
    inline juce::Image renderToPng (juce::Component& panel, int width, int height, const juce::String& name)
    {
        MainLookScope scope;
        panel.setSize (width, height);
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);

        VoLookTest::writeRenderPng (image, name + ".png");
        return image;
    }

    /** The panel sizes the main panel gives at its default size and at a larger one. */
    struct PanelSizes { int width, height; const char* tag; };
}
