// The whole editor against the whole parameter set: every parameter is shown by exactly
// one control (or one radio selector), no control follows two parameters, in both filter
// modes, and a host change reaches a control whose panel is hidden.
#include "EditorTestSupport.h"
#include "PanelTestSupport.h"
#include "gui/VoSkein_RadioSelector.h"

#include <set>

namespace
{
    /** The control a set of changed components belongs to: the one component, or the radio
        selector whose hidden slider and buttons all changed together; null otherwise. */
    juce::Component* controlUnitOf (std::vector<juce::Component*> changed)
    {
        // Only controls count; a button's drawings come and go with its state.
        changed.erase (std::remove_if (changed.begin(), changed.end(),
                                       [] (juce::Component* c) { return VoPanelTest::shownState (*c).isEmpty(); }),
                       changed.end());

        if (changed.size() == 1)
            return changed.front();

        if (changed.empty())
            return nullptr;

        auto* selector = dynamic_cast<VoSkein_RadioSelector*> (changed.front()->getParentComponent());
        if (selector == nullptr)
            return nullptr;

        for (auto* c : changed)
            if (c->getParentComponent() != selector)
                return nullptr;

        return selector;
    }

    juce::String idOf (juce::AudioProcessorParameter* p)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p);
        return withId != nullptr ? withId->paramID : juce::String();
    }
}

class EditorBinding : public VoEditorTest::EditorTest,
                      public testing::WithParamInterface<int>
{
};

TEST_P (EditorBinding, EveryParameterIsShownByExactlyOneControl)
{
    auto& shown = openEditor();
    shown.setSize (838, 301);
    auto& state = processor->getParameterState();

    const auto setReal = [&] (const juce::String& id, float real)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (real));
        VoPanelTest::drainMessages();
    };

    setReal ("filt_mode", (float) GetParam());

    std::set<juce::Component*> taken;
    int checked = 0;
    for (auto* parameter : processor->getParameters())
    {
        const auto id = idOf (parameter);
        SCOPED_TRACE (id.toStdString());
        auto* ranged = state.getParameter (id);
        ASSERT_NE (ranged, nullptr);

        // The mode itself is set last, so that the mode panel shown stays the one tested.
        if (id == "filt_mode")
            continue;

        const auto end = ranged->getNormalisableRange().end;
        const auto current = state.getRawParameterValue (id)->load();
        const auto target = current >= 0.5f * end ? 0.25f * end : end;

        const auto before = VoPanelTest::snapshot (shown);
        setReal (id, target);
        const auto changed = VoPanelTest::changedBetween (before, VoPanelTest::snapshot (shown));

        auto* unit = controlUnitOf (changed);
        if (unit == nullptr)
        {
            for (auto* c : changed)
                ADD_FAILURE() << "\"" << c->getName() << "\" (" << c->getComponentID() << ", in "
                              << (c->getParentComponent() != nullptr ? c->getParentComponent()->getName() : juce::String()) << ") followed";
            FAIL() << changed.size() << " controls followed the host";
        }
        EXPECT_TRUE (taken.insert (unit).second) << "\"" << unit->getName() << "\" follows a second parameter";

        setReal (id, current);
        ++checked;
    }

    EXPECT_EQ (checked, Zivezuz_idurUrezeVuzivurav::numParameters - 1);

    // The filter-mode selector itself.
    const auto before = VoPanelTest::snapshot (shown);
    setReal ("filt_mode", GetParam() == 0 ? 1.0f : 0.0f);
    auto* modeUnit = controlUnitOf (VoPanelTest::changedBetween (before, VoPanelTest::snapshot (shown)));
    ASSERT_NE (modeUnit, nullptr);
    EXPECT_EQ (taken.count (modeUnit), 0u);
}

INSTANTIATE_TEST_SUITE_P (BothFilterModes, EditorBinding, testing::Values (0, 1),
                          [] (const testing::TestParamInfo<int>& mode) { return mode.param == 0 ? "SVF" : "RESO"; });
