/*
 * Gives the inner processors a shared AudioProcessor base whose framework overrides all return
 * fixed values or do nothing, so a subclass must implement only initialise(). The real work goes
 * through the base's own hooks: process() on a replacing context, setBpm() storing the tempo that
 * getTempo() reports, and routeParameter() taking a value by parameter id.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

/** Common base of the system's inner processors: an AudioProcessor that no host ever
    sees, with fixed answers to the framework's queries and a few hooks of its own. */
class VoProcBase : public juce::AudioProcessor
{
public:
    VoProcBase();
    ~VoProcBase() override = default;

    const juce::String getName() const override { return "VO-Zuvad_ariv"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    /* The one hook every concrete subclass must provide; the base gives it no body. */
    virtual void initialise() = 0;
    virtual void process (juce::dsp::ProcessContextReplacing<float>&) {}
    /* An override that skips this base call leaves getTempo() at its previous value, which is 10
       until the tempo is first set. */
    virtual void setBpm (float bpm) { tempo = bpm; }
    /* By default every id and value is ignored. */
    virtual void routeParameter (const juce::String& id, float value) { juce::ignoreUnused (id, value); }

    float getTempo() const noexcept { return tempo; }
    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }

protected:
    /* Defaults to 1 kHz, 10 samples and two channels until a subclass stores its own; getSpec()
       returns it by reference. */
    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    float tempo = 10.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoProcBase)
};
