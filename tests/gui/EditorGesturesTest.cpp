// Every edit the editor makes reaches the host inside a begin and an end of a change
// gesture, as the host's wrapper hears the processor: the radio selectors, the menu's
// initialise and paste, presets, randomize and clear, undo and redo.
#include "EditorTestSupport.h"
#include "EditorSpots.h"
#include "gui/VoSkein_FilterModeButton.h"
#include "gui/VoSkein_FilterMode_Reso_ModeButton.h"
#include "gui/VoSkein_PrePostButton.h"

using namespace VoEditorTest;

namespace
{
    // These are the parameters behind the three selectors clicked below: the filter mode, the SVF
    // drive pre/post choice and the reso mode.
    constexpr int filterModeIndex = 0, svfDrivePrePostIndex = 4, resoModeIndex = 16;

    /** What a host's wrapper hears of the processor, in order. */
    struct HostEar : public juce::AudioProcessorListener
    {
        struct Event { char kind; int index; };   // 'b' begin, 'c' change, 'e' end

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.push_back ({ 'c', index }); }
        // A plain helper that records a begin; the override below forwards to it.
        void audioProcessorChangeGestureBegin (int index) { events.push_back ({ 'b', index }); }
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { audioProcessorChangeGestureBegin (index); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ({ 'e', index }); }
        // Whole-processor changes are not recorded. Only per-parameter events count.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        /** Empty when every change sits inside a begin and an end of its own parameter;
            otherwise what is wrong. */
        std::string faults() const
        {
            // open holds the gesture depth per index, and operator[] starts a new index at 0.
            std::map<int, int> open;
            std::string out;

            for (const auto& e : events)
            {
                // For example, b5, c5, e5 raises open[5] to 1, the change sees 1 and passes, and
                // the end brings it back to 0. A lone c7 sees 0 and is reported. An end that
                // drives the depth below zero is reported and stays negative, so it is also
                // reported as left open.
                if (e.kind == 'b') ++open[e.index];
                else if (e.kind == 'e' && --open[e.index] < 0) out += "end without begin for " + std::to_string (e.index) + "; ";
                else if (e.kind == 'c' && open[e.index] <= 0) out += "change outside a gesture for " + std::to_string (e.index) + "; ";
            }

            // Any nonzero depth after the last event is reported, whether positive or negative.
            for (const auto& [index, depth] : open)
                if (depth != 0)
                    out += "gesture left open for " + std::to_string (index) + "; ";

            return out;
        }

        int count (char kind, int index) const
        {
            return (int) std::count_if (events.begin(), events.end(), [&] (const Event& e) { return e.kind == kind && e.index == index; });
        }

        std::set<int> changedIndices() const
        {
            std::set<int> indices;
            for (const auto& e : events)
                if (e.kind == 'c')
                    indices.insert (e.index);
            return indices;
        }

        std::vector<Event> events;
    };

    struct EditorGestures : EditorTest
    {
        void SetUp() override
        {
            EditorTest::SetUp();
            MessageLoop::pump (150);   // past the start-up clearing of the undo history
            // The ear is attached only after the pump, so start-up events are not recorded.
            processor->addListener (&ear);
        }

        void TearDown() override
        {
            processor->removeListener (&ear);
            EditorTest::TearDown();
        }

        /** The text button of that text inside the component with the given type. */
        template <typename Selector>
        juce::TextButton& buttonOf (juce::Component& root, const juce::String& text)
        {
            // The walk goes through the whole tree. If several buttons match, the last one visited
            // is returned.
            juce::TextButton* found = nullptr;
            std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
            {
                // A button counts only if its direct parent is of type Selector.
                if (dynamic_cast<Selector*> (c.getParentComponent()) != nullptr)
                    if (auto* b = dynamic_cast<juce::TextButton*> (&c); b != nullptr && b->getButtonText() == text)
                        found = b;

                for (auto* child : c.getChildren())
                    walk (*child);
            };

            walk (root);
            if (found == nullptr)
                throw std::runtime_error (("no button " + text).toStdString());
            return *found;
        }

        /** A click as the user makes it, once the button's panel is shown: the button
            toggles and notifies its listeners. */
        static void click (juce::Button& b)
        {
            // The result of the wait is not checked, so the click is made even if the button never
            // becomes enabled.
            MessageLoop::pumpUntil ([&] { return b.isEnabled(); });
            b.triggerClick();
            // Runs pending messages so that asynchronous notifications reach the ear before the
            // events are counted.
            MessageLoop::runPendingMessages();
        }

        HostEar ear;
    };
}

TEST_F (EditorGestures, SelectorButtonsAreWhereAHostsClickLands)
{
    auto& e = openEditor();
    e.setSize (EditorSpots::defaultWidth, EditorSpots::defaultHeight);
    e.setVisible (true);

    struct Spot { juce::TextButton* button; int x, y; };
    for (const auto& spot : { Spot { &buttonOf<VoSkein_FilterModeButton> (e, "Reso"), EditorSpots::resoModeX, EditorSpots::resoModeY },
                              Spot { &buttonOf<VoSkein_PrePostButton> (e, "Post"), EditorSpots::drivePostX, EditorSpots::drivePostY } })
    {
        // The hit test must return the button itself, not a child or a neighbour, at the host's
        // click position.
        auto* hit = e.getComponentAt (spot.x, spot.y);
        EXPECT_TRUE (hit == spot.button)
            << spot.button->getButtonText() << " is at " << e.getLocalArea (spot.button, spot.button->getLocalBounds()).toString();
    }
}

TEST_F (EditorGestures, AClickOnASelectorIsOneChangeInsideOneGesture)
{
    auto& e = openEditor();

    struct Case { juce::TextButton* button; int index; float expected; };
    for (const auto& c : { Case { &buttonOf<VoSkein_FilterModeButton> (e, "Reso"), filterModeIndex, 1.0f },
                           Case { &buttonOf<VoSkein_PrePostButton> (e, "Post"), svfDrivePrePostIndex, 1.0f },
                           Case { &buttonOf<VoSkein_FilterMode_Reso_ModeButton> (e, "Mode 3"), resoModeIndex, 1.0f } })
    {
        // Events are cleared per case, so the counts cover this click only.
        ear.events.clear();
        click (*c.button);

        EXPECT_EQ (processor->getParameterNormalised (c.index), c.expected) << c.button->getButtonText();
        EXPECT_EQ (ear.count ('b', c.index), 1) << c.button->getButtonText();
        EXPECT_EQ (ear.count ('c', c.index), 1) << c.button->getButtonText();
        EXPECT_EQ (ear.count ('e', c.index), 1) << c.button->getButtonText();
        EXPECT_EQ (ear.faults(), "") << c.button->getButtonText();
        // Only the clicked parameter may be reported to the host.
        EXPECT_EQ (ear.changedIndices(), std::set<int> { c.index }) << c.button->getButtonText();
    }

    // A click on the lit button changes nothing and tells the host nothing.
    ear.events.clear();
    // Post was lit by the second case above, so this click lands on the lit button.
    click (buttonOf<VoSkein_PrePostButton> (e, "Post"));
    EXPECT_TRUE (ear.events.empty());
}

TEST_F (EditorGestures, EditsOfManyParametersGiveEachChangedParameterItsOwnGesture)
{
    auto& e = openEditor();
    juce::ignoreUnused (e);

    const auto document = [this]
    {
        // A second, fresh processor with parameters 5 and 36 moved supplies the document that is
        // pasted.
        Processor other;
        other.setParameterNormalised (5, 0.2f);
        other.setParameterNormalised (36, 0.9f);
        return other.getStateAsText();
    }();

    struct Case { const char* name; std::function<void()> edit; };
    // The cases run in order on one processor. Undo reverses the paste, redo applies it again, and
    // initialise then resets whatever is left.
    const Case cases[] {
        { "randomize", [this] { processor->randomizeOrClearSection (Processor::randomize, Processor::filterGroup); } },
        { "clear", [this] { processor->randomizeOrClearSection (Processor::clear, Processor::filterGroup); } },
        { "paste", [&] { processor->setStateFromText (document); } },
        { "undo", [this] { processor->undo(); } },
        { "redo", [this] { processor->redo(); } },
        { "initialise", [this] { processor->initialiseAllParameters(); } },
    };

    for (const auto& c : cases)
    {
        const auto before = snapshot (*processor);
        ear.events.clear();
        c.edit();
        const auto after = snapshot (*processor);

        std::set<int> changed;
        for (int i = 0; i < Processor::numParameters; ++i)
            if (after[(size_t) i] != before[(size_t) i])
                changed.insert (i);

        // Each edit must change something, otherwise the gesture checks below would pass with
        // nothing to check.
        EXPECT_FALSE (changed.empty()) << c.name;
        EXPECT_EQ (ear.faults(), "") << c.name;
        EXPECT_EQ (ear.changedIndices(), changed) << c.name << ": the host hears of the changed parameters only";

        // Exactly one begin per changed parameter, so an edit does not split one parameter's
        // change over several gestures.
        for (auto index : changed)
            EXPECT_EQ (ear.count ('b', index), 1) << c.name << ", parameter " << index;

        // Each edit closes its own undo step.
        MessageLoop::pump (Processor::undoStepMs + 40);
    }
}
