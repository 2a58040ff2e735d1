// The main job: loads the built plug-in module as a host does, runs a test signal or a
// given WAV file through it offline and writes the result as a WAV file.
#include "VoPluginHost.h"

namespace
{
    void printUsage()
    {
        // Printed on any unknown option or one missing its value.
        std::cout << "usage: vohost [--format vst3|vst2] [--module PATH] [--in FILE.wav] [--out FILE.wav]\n"
                     "              [--rate HZ] [--block N] [--seconds S] [--param \"Display Name=normalised\"]...\n";
    }

    juce::AudioBuffer<float> makeTestSignal (double sampleRate, double seconds)
    {
        // Frames of test signal; 4 s at 48 kHz gives 192000.
        const auto n = (int) (sampleRate * seconds);
        juce::AudioBuffer<float> audio (2, n);
        juce::Random random (1234);
        double phase = 0.0;

        for (int i = 0; i < n; ++i)
        {
            // A slow exponential sweep from 40 Hz to 12 kHz under a little noise.
            const auto t = (double) i / n;
            // 40·300^t runs from 40 Hz at t = 0 through about 693 Hz at the midpoint to 12 kHz at
            // t = 1.
            const auto frequency = 40.0 * std::pow (300.0, t);
            // The phase is accumulated rather than computed from t, so the changing frequency
            // produces no jumps in the waveform.
            phase += juce::MathConstants<double>::twoPi * frequency / sampleRate;
            const auto s = (float) (0.4 * std::sin (phase));
            // The same sine in both channels with independent noise of ±0.05 in each, so the
            // channels differ slightly.
            audio.setSample (0, i, s + 0.05f * (random.nextFloat() * 2.0f - 1.0f));
            audio.setSample (1, i, s + 0.05f * (random.nextFloat() * 2.0f - 1.0f));
        }

        return audio;
    }

    bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate)
    {
        juce::WavAudioFormat wav;
        // The reader takes the stream; a null reader means the file could not be opened or parsed
        // as WAV.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

        // Empty files are rejected, and so are files whose length does not fit the int frame count
        // AudioBuffer uses.
        if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > std::numeric_limits<int>::max())
            return false;

        // The buffer is always stereo, whatever the file holds.
        audio.setSize (2, (int) reader->lengthInSamples);
        reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
        // The file's own rate replaces the one from the command line, so --rate has no effect when
        // --in is given.
        sampleRate = reader->sampleRate;
        return true;
    }

    bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
    {
        file.getParentDirectory().createDirectory();
        // The old file is deleted first, because a JUCE file output stream writes from the end of
        // an existing file.
        file.deleteFile();
        juce::WavAudioFormat wav;
        // 24-bit samples with no metadata, at the rate and channel count passed in.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(),
                                                                              sampleRate, (unsigned int) audio.getNumChannels(),
                                                                              24, {}, 0));
        return writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    void printLevels (const char* what, const juce::AudioBuffer<float>& audio)
    {
        const auto levels = VoPluginHost::measure (audio);
        // A floor of -200 dB keeps silent input from printing minus infinity.
        std::cout << what << ": peak " << juce::Decibels::gainToDecibels (levels.peak, -200.0f)
                  << " dBFS, RMS " << juce::Decibels::gainToDecibels (levels.rms, -200.0f) << " dBFS\n";
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    auto format = VoPluginHost::Format::vst3;
    juce::String modulePath, inPath;
    juce::File outFile = juce::File::getCurrentWorkingDirectory().getChildFile ("vohost-output.wav");
    double sampleRate = 48000.0, seconds = 4.0;
    int blockSize = 512;
    juce::StringArray parameterSettings;

    // Each option consumes the next argument. An option given as the last argument has no value
    // and falls to the usage branch, which exits with 0 only for --help and with 2 otherwise.
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const auto hasValue = i + 1 < argc;

        // Any format other than "vst2", including a misspelt one, selects VST3.
        if (arg == "--format" && hasValue)        format = juce::String (argv[++i]) == "vst2" ? VoPluginHost::Format::vst2 : VoPluginHost::Format::vst3;
        else if (arg == "--module" && hasValue)   modulePath = argv[++i];
        else if (arg == "--in" && hasValue)       inPath = argv[++i];
        else if (arg == "--out" && hasValue)      outFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (arg == "--rate" && hasValue)     sampleRate = juce::String (argv[++i]).getDoubleValue();
        else if (arg == "--block" && hasValue)    blockSize = juce::String (argv[++i]).getIntValue();
        else if (arg == "--seconds" && hasValue)  seconds = juce::String (argv[++i]).getDoubleValue();
        else if (arg == "--param" && hasValue)    parameterSettings.add (argv[++i]);
        else { printUsage(); return arg == "--help" ? 0 : 2; }
    }

    if (modulePath.isEmpty())
        modulePath = VoPluginHost::builtModulePath (format);

    juce::AudioBuffer<float> audio;

    if (inPath.isNotEmpty())
    {
        if (! readWav (juce::File::getCurrentWorkingDirectory().getChildFile (inPath), audio, sampleRate))
        {
            std::cerr << "cannot read " << inPath << " as a WAV file\n";
            return 1;
        }
    }
    else
    {
        // Seconds are clamped to 0.1–600; for example 0 becomes 0.1 s, which is 4800 frames at 48
        // kHz.
        audio = makeTestSignal (sampleRate, juce::jlimit (0.1, 600.0, seconds));
    }

    // Checked after reading, so a file's own rate is what gets validated.
    if (sampleRate <= 0.0 || blockSize <= 0)
    {
        printUsage();
        return 2;
    }

    juce::String error;
    auto plugin = VoPluginHost::load (modulePath, format, sampleRate, blockSize, error);

    if (plugin == nullptr)
    {
        std::cerr << "cannot load " << modulePath << ": " << error << "\n";
        return 1;
    }

    for (const auto& setting : parameterSettings)
    {
        // Split at the last '=': "Drive=0.7" sets "Drive" to 0.7, and values outside 0–1 are
        // clamped.
        const auto name = setting.upToLastOccurrenceOf ("=", false, false).trim();
        const auto value = juce::jlimit (0.0f, 1.0f, setting.fromLastOccurrenceOf ("=", false, false).getFloatValue());
        bool found = false;

        // Every parameter whose name matches is set, not only the first, and found is set for
        // each.
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName (256) == name)
            {
                parameter->setValueNotifyingHost (value);
                found = true;
            }

        if (! found)
            std::cerr << "no parameter named \"" << name << "\"\n";
    }

    // The plug-in is set to two inputs and two outputs before it is prepared.
    plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
    VoPluginHost::pumpMessages (100);   // latency reports reach a host through its message loop

    std::cout << "plug-in: " << plugin->getName() << " (" << plugin->getPluginDescription().manufacturerName
              << " " << plugin->getPluginDescription().version << ") from " << modulePath << "\n"
              << "parameters: " << plugin->getParameters().size() << ", latency: " << plugin->getLatencySamples()
              << " samples, " << sampleRate << " Hz, blocks of " << blockSize << "\n";

    printLevels ("input ", audio);
    // Processes the buffer in place, in blocks of the chosen size.
    VoPluginHost::processOffline (*plugin, audio, { blockSize });
    // Resources are released before the output levels are measured and the file is written.
    plugin->releaseResources();
    printLevels ("output", audio);

    if (! writeWav (outFile, audio, sampleRate))
    {
        std::cerr << "cannot write " << outFile.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "output written to " << outFile.getFullPathName() << "\n";
    return 0;
}
