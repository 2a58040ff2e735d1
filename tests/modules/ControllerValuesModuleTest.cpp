// The VST3 module's edit controller after a host restores a state through the component's
// setState alone: a host reads the values from the controller, and sends back to the
// plug-in those that differ from its own list, so the controller must answer the restored
// values, and say so once, without the restore coming back to the host as edits.
#include "ModuleStateSupport.h"
#include "StateFramings.h"
#include "Vst3BareHost.h"

namespace
{
    using namespace ModuleState;
    using StateFramings::vstwHeaderSize;

    /** The values in a component state as the module writes it. */
    std::vector<float> valuesIn (const juce::MemoryBlock& component)
    {
        if (component.getSize() <= vstwHeaderSize)
            return {};

        const auto document = documentIn (StateFramings::sliceOf (component, vstwHeaderSize, component.getSize()));
        return document != nullptr ? documentValues (*document) : std::vector<float>();
    }

    std::vector<float> asFloats (const std::vector<double>& values)
    {
        return { values.begin(), values.end() };
    }
}

TEST (ControllerValuesModuleVst3, AfterSetStateAloneTheControllerAnswersTheRestoredValuesAndTellsTheHostOnce)
{
    const auto restored = editedPayload (Format::vst3);
    const auto expected = valuesIn (restored);
    ASSERT_EQ ((int) expected.size(), numParameters);

    Vst3BareHost::Host host;
    ASSERT_TRUE (host.isConnected());
    const auto defaults = host.controllerValues (numParameters);
    ASSERT_FALSE (sameValues (asFloats (defaults), expected));

    ASSERT_EQ (host.setState (restored), Steinberg::kResultTrue);
    EXPECT_TRUE (sameValues (valuesIn (host.getState()), expected));
    EXPECT_TRUE (sameValues (asFloats (host.controllerValues (numParameters)), expected));
    EXPECT_EQ (host.handler.valueRestarts.load(), 1);

    // The same state again changes no value, so the host is not asked to read them again.
    ASSERT_EQ (host.setState (restored), Steinberg::kResultTrue);
    EXPECT_TRUE (sameValues (asFloats (host.controllerValues (numParameters)), expected));
    EXPECT_EQ (host.handler.valueRestarts.load(), 1);

    // A restore is not the host's to record as edits.
    EXPECT_EQ (host.handler.edits.load(), 0);
}

namespace
{
    /** Where the host's own list of values comes from before it restores the state. */
    enum class HostList { reopenedProject, ownEditsThenPreset };

    std::ostream& operator<< (std::ostream& os, HostList list)
    {
        return os << (list == HostList::reopenedProject ? "project reopened" : "a preset loaded over the host's edits");
    }

    class ControllerValuesSequenceModuleVst3 : public testing::TestWithParam<HostList> {};
}

// A host that calls the controller's setComponentState only when setState fails, answers
// every restart request by restoring the plug-in's own state again (getState, setState),
// and then sends the values it reads that differ from its list back to the plug-in, through
// the controller and as parameter changes to the next block.
TEST_P (ControllerValuesSequenceModuleVst3, TheStateReadAtTheEndIsTheOneRestored)
{
    const auto restored = editedPayload (Format::vst3);
    const auto expected = valuesIn (restored);
    ASSERT_EQ ((int) expected.size(), numParameters);

    Vst3BareHost::Host host;
    ASSERT_TRUE (host.isConnected());
    ASSERT_TRUE (host.startProcessing());
    auto& controller = host.getController();

    std::vector<double> list (expected.begin(), expected.end());

    if (GetParam() == HostList::ownEditsThenPreset)
    {
        // Edits of the host's own, away from the preset's values (on the same steps).
        Vst3BareHost::ParameterChanges edits;
        for (int i = 0; i < numParameters; ++i)
        {
            list[(size_t) i] = 1.0 - (double) editedValue (i);
            controller.setParamNormalized (host.idOf (i), list[(size_t) i]);
            edits.add (host.idOf (i), list[(size_t) i]);
        }
        ASSERT_TRUE (host.process (edits));
    }

    host.handler.restartRequested = false;
    const auto restartsBefore = host.handler.valueRestarts.load();
    ASSERT_EQ (host.setState (restored), Steinberg::kResultTrue);
    EXPECT_GT (host.handler.valueRestarts.load(), restartsBefore);

    // The answer to a restart request asks for none of its own (or the host would loop).
    for (int round = 0; round < 3 && host.handler.restartRequested.exchange (false); ++round)
    {
        const auto restarts = host.handler.valueRestarts.load();
        ASSERT_EQ (host.setState (host.getState()), Steinberg::kResultTrue);
        EXPECT_EQ (host.handler.valueRestarts.load(), restarts);
    }

    Vst3BareHost::ParameterChanges sentBack;
    const auto read = host.controllerValues (numParameters);
    for (int i = 0; i < numParameters; ++i)
    {
        if (std::abs (read[(size_t) i] - list[(size_t) i]) > 1.0e-6)
        {
            list[(size_t) i] = read[(size_t) i];
            controller.setParamNormalized (host.idOf (i), read[(size_t) i]);
            sentBack.add (host.idOf (i), read[(size_t) i]);
        }
    }
    ASSERT_TRUE (host.process (sentBack));

    // What the host shows, and what the plug-in saves next.
    EXPECT_TRUE (sameValues (asFloats (list), expected));
    EXPECT_TRUE (sameValues (valuesIn (host.getState()), expected));
    EXPECT_EQ (host.handler.edits.load(), 0);
}

INSTANTIATE_TEST_SUITE_P (HostLists, ControllerValuesSequenceModuleVst3,
                          testing::Values (HostList::reopenedProject, HostList::ownEditsThenPreset));
