/*
 * Opens an editor view for a hosted VST3 instance through the VST3 interfaces directly, without
 * JUCE's editor window. Impl finds the module already in memory with dlopen, takes its factory and
 * builds a second edit controller that it connects to the instance's component. It then attaches
 * that controller's view to the parent's X11 window. Impl also stands in as the view's IPlugFrame,
 * logging every resize request and honouring it only when told to. As the plug-in's IRunLoop, it
 * routes the plug-in's descriptors and timers onto JUCE's Linux event loop. The constructor stops
 * at the first failed step, leaving isOpen false, and the destructor releases whatever got built.
 */
#include "VoVst3ViewHost.h"
#include "VoPluginHost.h"

// Only the SDK's interface declarations are wanted here, not its implementation sources.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <dlfcn.h>
#include <map>

namespace VoPluginHost
{
using namespace Steinberg;

struct Vst3ViewHost::Impl : public IPlugFrame,
                            public Linux::IRunLoop
{
    Impl (juce::AudioPluginInstance& instance, const juce::String& bundlePath, juce::Component& parent)
    {
        // An early return leaves every member null, so the destructor has nothing to undo.
        auto* component = vst3ComponentOf (instance);
        auto* peer = parent.getPeer();

        if (component == nullptr || peer == nullptr)
            return;

        // The module is loaded already; this only finds it.
        const auto library = vst3LibraryOf (juce::File (bundlePath));
        // With RTLD_NOLOAD, dlopen gives null unless the library is already in the process, so no
        // second copy gets loaded; the handle it does return is given back by dlclose in the
        // destructor.
        moduleHandle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);

        if (moduleHandle == nullptr)
            return;

        using GetFactory = IPluginFactory* (*)();
        // GetPluginFactory is the VST3 module entry point.
        const auto getFactory = reinterpret_cast<GetFactory> (dlsym (moduleHandle, "GetPluginFactory"));
        factory = getFactory != nullptr ? getFactory() : nullptr;

        TUID controllerId {};
        // The factory builds a new controller of the component's controller class, separate from
        // any the instance already holds.
        if (factory == nullptr || component->getControllerClassId (controllerId) != kResultOk
            || factory->createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&controller)) != kResultOk
            || controller == nullptr)
            return;

        controller->initialize (nullptr);

        // The controller finds the plug-in's processor through the component.
        Vst::IConnectionPoint* controllerPoint = nullptr;
        Vst::IConnectionPoint* componentPoint = nullptr;
        controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));
        component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));

        // Only the controller side calls connect; both query results are released either way,
        // since queryInterface added a reference to each.
        if (controllerPoint != nullptr && componentPoint != nullptr)
            controllerPoint->connect (componentPoint);

        if (componentPoint != nullptr)
            componentPoint->release();
        if (controllerPoint != nullptr)
            controllerPoint->release();

        view = controller->createView (Vst::ViewType::kEditor);

        if (view == nullptr)
            return;

        view->setFrame (this);
        // The view is embedded into the parent peer's native X11 window; isOpen reports just this
        // result.
        attached = view->attached (peer->getNativeHandle(), kPlatformTypeX11EmbedWindowID) == kResultOk;
    }

    ~Impl()
    {
        // Teardown runs in reverse order of creation, and removed() is called only for a view that
        // attached.
        if (view != nullptr)
        {
            if (attached)
                view->removed();

            view->setFrame (nullptr);
            view->release();
        }

        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }

        if (factory != nullptr)
            factory->release();

        if (moduleHandle != nullptr)
            dlclose (moduleHandle);

        // The registered callbacks capture this, so they must be gone before Impl is freed.
        for (const auto& entry : fdHandlers)
            juce::LinuxEventLoop::unregisterFdCallback (entry.first);
    }

    //==============================================================================
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            *obj = static_cast<IPlugFrame*> (this);
            return kResultOk;
        }

        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
        {
            *obj = static_cast<Linux::IRunLoop*> (this);
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    // Lives as long as the view; the plug-in's references do not own it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API resizeView (IPlugView* requester, ViewRect* newSize) override
    {
        // Requests from any other view or without a rectangle are refused.
        if (requester != view || newSize == nullptr)
            return kInvalidArgument;

        // Every valid request is logged, whether or not it is honoured.
        requestedSizes.push_back ({ newSize->getWidth(), newSize->getHeight() });

        // keepsItsSize starts true, so by default the request is answered kResultTrue while the
        // view keeps its size.
        if (! keepsItsSize)
            view->onSize (newSize);

        return kResultTrue;
    }

    //==============================================================================
    // The plug-in's message loop runs on the host's: its X connection and timers.
    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return kInvalidArgument;

        // operator[] makes an empty list the first time a descriptor is seen.
        auto& handlers = fdHandlers[fd];

        // One JUCE callback per descriptor, registered with its first handler; later handlers only
        // join the list.
        if (handlers.empty())
            juce::LinuxEventLoop::registerFdCallback (fd, [this] (int descriptor)
            {
                // The list is copied so that a handler unregistering itself during the call does
                // not break the loop.
                const auto current = fdHandlers[descriptor];
                for (auto* h : current)
                    h->onFDIsSet (descriptor);
            });

        handlers.push_back (handler);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        for (auto it = fdHandlers.begin(); it != fdHandlers.end();)
        {
            auto& handlers = it->second;
            // A handler is removed from every descriptor; a descriptor left with none loses its
            // JUCE callback and its map entry.
            handlers.erase (std::remove (handlers.begin(), handlers.end(), handler), handlers.end());

            if (handlers.empty())
            {
                juce::LinuxEventLoop::unregisterFdCallback (it->first);
                it = fdHandlers.erase (it);
            }
            else
            {
                ++it;
            }
        }

        return kResultTrue;
    }

    struct TimerCaller : public juce::Timer
    {
        explicit TimerCaller (Linux::ITimerHandler* h) : handler (h) {}
        void timerCallback() override { handler->onTimer(); }
        Linux::ITimerHandler* handler;
    };

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        if (handler == nullptr || milliseconds == 0)
            return kInvalidArgument;

        // A handler registered twice gets two TimerCallers, and unregisterTimer removes both.
        timers.push_back (std::make_unique<TimerCaller> (handler));
        timers.back()->startTimer ((int) milliseconds);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        // Destroying a TimerCaller stops its juce::Timer.
        timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const auto& t) { return t->handler == handler; }),
                      timers.end());
        return kResultTrue;
    }

    //==============================================================================
    void* moduleHandle = nullptr;
    IPluginFactory* factory = nullptr;
    Vst::IEditController* controller = nullptr;
    IPlugView* view = nullptr;
    bool attached = false, keepsItsSize = true;
    std::vector<juce::Point<int>> requestedSizes;
    std::map<int, std::vector<Linux::IEventHandler*>> fdHandlers;
    std::vector<std::unique_ptr<TimerCaller>> timers;
};

Vst3ViewHost::Vst3ViewHost (juce::AudioPluginInstance& instance, const juce::String& bundlePath, juce::Component& parent)
    : impl (std::make_unique<Impl> (instance, bundlePath, parent))
{
}

Vst3ViewHost::~Vst3ViewHost() = default;

bool Vst3ViewHost::isOpen() const { return impl->attached; }

juce::Point<int> Vst3ViewHost::getViewSize() const
{
    ViewRect rect;
    // No view, or a failed getSize, gives a zero size.
    if (impl->view == nullptr || impl->view->getSize (&rect) != kResultOk)
        return {};

    return { rect.getWidth(), rect.getHeight() };
}

void Vst3ViewHost::setViewSize (int width, int height)
{
    if (impl->view == nullptr)
        return;

    ViewRect rect (0, 0, width, height);
    // onSize is called without checkSizeConstraint, as a dragged window frame would do.
    impl->view->onSize (&rect);
}

std::vector<juce::Point<int>> Vst3ViewHost::getRequestedSizes() const { return impl->requestedSizes; }

void Vst3ViewHost::setKeepsItsSize (bool keeps) { impl->keepsItsSize = keeps; }
}
