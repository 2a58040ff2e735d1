#pragma once

// The built VST3 module driven as a small DAW drives it, through the VST3 SDK's own hosting
// classes rather than the framework's: its component and edit controller made from the
// module's factory and connected, a component handler that records what the plug-in asks of
// the host, host streams that tell their size, and blocks processed with parameter changes.
#include <atomic>
#include <dlfcn.h>
#include <vector>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>
#include "VoPluginHost.h"

namespace Vst3BareHost
{
    using namespace Steinberg;

    /** A host's stream over the given bytes that answers its size when asked, as the
        streams of most hosts do; it may report less than it holds. */
    class SizedStream : public MemoryStream, public ISizeableStream
    {
    public:
        SizedStream (const juce::MemoryBlock& bytes, int64 size) : reportedSize (size)
        {
            write (const_cast<void*> (bytes.getData()), (int32) bytes.getSize(), nullptr);
            seek (0, kIBSeekSet, nullptr);
        }

        tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
        {
            if (FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
            {
                addRef();
                *obj = static_cast<ISizeableStream*> (this);
                return kResultOk;
            }

            return MemoryStream::queryInterface (iid, obj);
        }

        uint32 PLUGIN_API addRef() override  { return MemoryStream::addRef(); }
        uint32 PLUGIN_API release() override { return MemoryStream::release(); }

        tresult PLUGIN_API getStreamSize (int64& size) override { size = reportedSize; return kResultOk; }
        tresult PLUGIN_API setStreamSize (int64) override       { return kResultFalse; }

    private:
        const int64 reportedSize;
    };

    /** Hands bytes to a component's setState: through a stream that tells its size (the
        true size unless `reportedSize` says otherwise), or, with `sizeable` false, through
        one that does not. */
    inline tresult setState (Vst::IComponent& component, const juce::MemoryBlock& bytes,
                             bool sizeable = true, int64 reportedSize = -1)
    {
        if (sizeable)
        {
            IPtr<SizedStream> stream (new SizedStream (bytes, reportedSize >= 0 ? reportedSize : (int64) bytes.getSize()), false);
            return component.setState (stream);
        }

        IPtr<MemoryStream> stream (new MemoryStream(), false);
        stream->write (const_cast<void*> (bytes.getData()), (int32) bytes.getSize(), nullptr);
        return component.setState (stream);
    }

    /** What the plug-in asks of its host through the component handler; the module may call
        it from its own message thread. */
    struct RecordingHandler : public Vst::IComponentHandler
    {
        tresult PLUGIN_API beginEdit (Vst::ParamID) override                  { ++edits; return kResultOk; }
        tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { ++edits; return kResultOk; }
        tresult PLUGIN_API endEdit (Vst::ParamID) override                    { ++edits; return kResultOk; }

        tresult PLUGIN_API restartComponent (int32 flags) override
        {
            if ((flags & Vst::kParamValuesChanged) != 0)
                ++valueRestarts;

            restartRequested = true;
            return kResultOk;
        }

        tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
        {
            if (FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            {
                *obj = static_cast<Vst::IComponentHandler*> (this);
                return kResultOk;
            }

            *obj = nullptr;
            return kNoInterface;
        }

        // Lives as long as the host; the plug-in's references do not own it.
        uint32 PLUGIN_API addRef() override  { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        /** Edits and gestures (beginEdit, performEdit, endEdit). */
        std::atomic<int> edits { 0 };
        /** Requests to read the values again (restartComponent with kParamValuesChanged). */
        std::atomic<int> valueRestarts { 0 };
        /** Any restart request not answered yet. */
        std::atomic<bool> restartRequested { false };
    };

    /** Parameter changes for one block: one point per parameter at its start. */
    class ParameterChanges : public Vst::IParameterChanges
    {
    public:
        void add (Vst::ParamID id, Vst::ParamValue value) { queues.push_back ({ id, value }); }

        int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }

        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            return index >= 0 && index < getParameterCount() ? &queues[(size_t) index] : nullptr;
        }

        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }

        tresult PLUGIN_API queryInterface (const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
        uint32 PLUGIN_API addRef() override  { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

    private:
        struct Queue : public Vst::IParamValueQueue
        {
            Queue (Vst::ParamID i, Vst::ParamValue v) : id (i), value (v) {}

            Vst::ParamID PLUGIN_API getParameterId() override { return id; }
            int32 PLUGIN_API getPointCount() override         { return 1; }

            tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& v) override
            {
                if (index != 0)
                    return kResultFalse;

                sampleOffset = 0;
                v = value;
                return kResultTrue;
            }

            tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }

            tresult PLUGIN_API queryInterface (const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
            uint32 PLUGIN_API addRef() override  { return 1; }
            uint32 PLUGIN_API release() override { return 1; }

            Vst::ParamID id;
            Vst::ParamValue value;
        };

        std::vector<Queue> queues;
    };

    /** One instance of the built module in a host of its own. */
    class Host
    {
    public:
        static constexpr int blockSize = 512;

        Host()
        {
            const auto library = VoPluginHost::vst3LibraryOf (VoPluginHost::builtModulePath (VoPluginHost::Format::vst3));
            module = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

            if (module == nullptr)
                return;

            using Entry = bool (*) (void*);
            using GetFactory = IPluginFactory* (*)();
            const auto entry = reinterpret_cast<Entry> (dlsym (module, "ModuleEntry"));
            const auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
            entered = entry != nullptr && entry (module);
            factory = entered && getFactory != nullptr ? getFactory() : nullptr;

            if (factory == nullptr)
                return;

            for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
            {
                PClassInfo info;
                if (factory->getClassInfo (i, &info) == kResultOk && juce::String (info.category) == kVstAudioEffectClass)
                    factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
            }

            TUID controllerId {};
            if (component == nullptr || component->initialize (context) != kResultOk
                 || component->getControllerClassId (controllerId) != kResultOk
                 || factory->createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&controller)) != kResultOk
                 || controller == nullptr || controller->initialize (context) != kResultOk)
                return;

            component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
            controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));

            if (componentPoint == nullptr || controllerPoint == nullptr)
                return;

            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);

            // As a host sets up a new instance: the controller learns the component's state.
            MemoryStream state;
            component->getState (&state);
            state.seek (0, IBStream::kIBSeekSet, nullptr);
            controller->setComponentState (&state);

            controller->setComponentHandler (&handler);
            connected = true;
        }

        ~Host()
        {
            if (audioProcessor != nullptr)
            {
                audioProcessor->setProcessing (false);
                component->setActive (false);
                audioProcessor->release();
            }

            if (connected)
            {
                controllerPoint->disconnect (componentPoint);
                componentPoint->disconnect (controllerPoint);
                controller->setComponentHandler (nullptr);
            }

            for (auto* point : { componentPoint, controllerPoint })
                if (point != nullptr)
                    point->release();

            if (controller != nullptr)
            {
                controller->terminate();
                controller->release();
            }

            if (component != nullptr)
            {
                component->terminate();
                component->release();
            }

            if (factory != nullptr)
                factory->release();

            if (entered)
                if (const auto exit = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
                    exit();

            if (module != nullptr)
                dlclose (module);
        }

        bool isConnected() const { return connected; }

        Vst::IComponent& getComponent()       { return *component; }
        Vst::IEditController& getController() { return *controller; }

        tresult setState (const juce::MemoryBlock& bytes) { return Vst3BareHost::setState (*component, bytes); }

        juce::MemoryBlock getState()
        {
            MemoryStream stream;
            component->getState (&stream);
            return { stream.getData(), (size_t) stream.getSize() };
        }

        /** The id of the plug-in's parameter at `index`, in the controller's order. */
        Vst::ParamID idOf (int index)
        {
            Vst::ParameterInfo info {};
            controller->getParameterInfo (index, info);
            return info.id;
        }

        /** What the edit controller answers for the plug-in's first `count` parameters. */
        std::vector<double> controllerValues (int count)
        {
            std::vector<double> values;
            for (int i = 0; i < count; ++i)
                values.push_back (controller->getParamNormalized (idOf (i)));
            return values;
        }

        /** Activates processing, stereo in and out, 32-bit float, at 48 kHz. */
        bool startProcessing()
        {
            component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&audioProcessor));

            if (audioProcessor == nullptr)
                return false;

            Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };
            return audioProcessor->setupProcessing (setup) == kResultOk
                && component->setActive (true) == kResultOk
                && audioProcessor->setProcessing (true) == kResultOk;
        }

        /** Processes one block of silence carrying the given parameter changes. */
        bool process (ParameterChanges& changes)
        {
            juce::AudioBuffer<float> in (2, blockSize), out (2, blockSize);
            in.clear();

            Vst::AudioBusBuffers inBus, outBus;
            inBus.numChannels = outBus.numChannels = 2;
            float* inChannels[] { in.getWritePointer (0), in.getWritePointer (1) };
            float* outChannels[] { out.getWritePointer (0), out.getWritePointer (1) };
            inBus.channelBuffers32 = inChannels;
            outBus.channelBuffers32 = outChannels;

            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = blockSize;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &inBus;
            data.outputs = &outBus;
            data.inputParameterChanges = &changes;
            return audioProcessor->process (data) == kResultOk;
        }

        RecordingHandler handler;

    private:
        void* module = nullptr;
        bool entered = false, connected = false;
        IPluginFactory* factory = nullptr;
        IPtr<Vst::HostApplication> context { owned (new Vst::HostApplication()) };
        Vst::IComponent* component = nullptr;
        Vst::IEditController* controller = nullptr;
        Vst::IConnectionPoint* componentPoint = nullptr;
        Vst::IConnectionPoint* controllerPoint = nullptr;
        Vst::IAudioProcessor* audioProcessor = nullptr;

        JUCE_DECLARE_NON_COPYABLE (Host)
    };
}
