// Entry point of every test executable: a JUCE message manager for the processor and
// host tests, and HOME pointing at a fresh folder so that no test touches the user's
// settings or presets.
#include <cstdlib>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    char homeTemplate[] = "/tmp/vo-test-home-XXXXXX";
    if (const char* home = mkdtemp (homeTemplate))
    {
        setenv ("HOME", home, 1);
        unsetenv ("XDG_CONFIG_HOME");
        unsetenv ("XDG_DOCUMENTS_DIR");
    }

    testing::InitGoogleTest (&argc, argv);

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto result = RUN_ALL_TESTS();

    juce::File (homeTemplate).deleteRecursively();
    return result;
}
