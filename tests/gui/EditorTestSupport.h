#pragma once

// Shared by the editor tests: a processor with its editor, the settings file, finding
// controls by component ID, the editor in a real window, and a stand-in for xdg-open.

#include <gtest/gtest.h>

#include "MessageLoop.h"
#include "gui/Zivezuz_idurUrezeVuzivuravEditor.h"

// Xlib's macros (None, Bool, Status) must come after the framework's headers.
#include "DisplayCheck.h"
#include "XDesktop.h"

#include <cstdlib>

namespace VoEditorTest
{
    using Processor = Zivezuz_idurUrezeVuzivurav;
    using Editor = Zivezuz_idurUrezeVuzivuravEditor;

    inline juce::File settingsFile()
    {
        return PluginSettingState::getSettingsOptions().getDefaultFile();
    }

    inline std::map<juce::String, juce::String> readSettings()
    {
        std::map<juce::String, juce::String> values;
        if (auto xml = juce::parseXML (settingsFile()))
            for (auto* entry : xml->getChildIterator())
                values[entry->getStringAttribute ("name")] = entry->getStringAttribute ("val");
        return values;
    }

    /** Depth-first search for a component with the given ID. */
    inline juce::Component* findById (juce::Component& root, const juce::String& id)
    {
        if (root.getComponentID() == id)
            return &root;

        for (auto* child : root.getChildren())
            if (auto* found = findById (*child, id))
                return found;

        return nullptr;
    }

    inline juce::Button& buttonWithId (juce::Component& root, const juce::String& id)
    {
        auto* button = dynamic_cast<juce::Button*> (findById (root, id));
        if (button == nullptr)
            throw std::runtime_error (("no button " + id).toStdString());
        return *button;
    }

    /** The 52 normalised parameter values. */
    inline std::vector<float> snapshot (const Processor& p)
    {
        std::vector<float> values;
        for (int i = 0; i < Processor::numParameters; ++i)
            values.push_back (p.getParameterNormalised (i));
        return values;
    }

    /** Every test starts without a settings file and with a processor past its start-up. */
    struct EditorTest : public ::testing::Test
    {
        void SetUp() override
        {
            settingsFile().getParentDirectory().deleteRecursively();
            PluginSettingState::getDefaultPresetLocation().deleteRecursively();
            processor = std::make_unique<Processor>();
        }

        void TearDown() override
        {
            editor.reset();
            processor.reset();
            juce::PopupMenu::dismissAllActiveMenus();
            MessageLoop::pump (20);
        }

        Editor& openEditor()
        {
            editor.reset (dynamic_cast<Editor*> (processor->createEditor()));
            return *editor;
        }

        std::unique_ptr<Processor> processor;
        std::unique_ptr<Editor> editor;
    };

    /** The editor as a window of its own on the (virtual) desktop. */
    struct OnDesktop
    {
        explicit OnDesktop (juce::Component& c) : component (c)
        {
            component.setTopLeftPosition (30, 30);
            component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
            component.setVisible (true);
            MessageLoop::pumpUntil ([this] { return component.isShowing(); });
        }

        ~OnDesktop()
        {
            if (component.isOnDesktop())
                component.removeFromDesktop();
        }

        juce::Component& component;
    };

    /** A program named xdg-open first on PATH that writes its arguments, one a line, to a
        log file, so that a test sees what the editor asked the desktop to open. */
    class FakeOpener
    {
    public:
        FakeOpener()
        {
            folder = juce::File::createTempFile ("opener");
            folder.createDirectory();
            log = folder.getChildFile ("args.log");

            auto script = folder.getChildFile ("xdg-open");
            script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                                    + log.getFullPathName() + "'; done\n", false, false, "\n");
            script.setExecutePermission (true);

            oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
            setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
        }

        ~FakeOpener()
        {
            setenv ("PATH", oldPath.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

        /** The arguments of the first call, waiting up to five seconds for it. */
        juce::StringArray waitForArguments() const
        {
            MessageLoop::pumpUntil ([this] { return log.existsAsFile(); });
            juce::StringArray lines;
            log.readLines (lines);
            lines.removeEmptyStrings();
            return lines;
        }

        juce::File folder, log;

    private:
        juce::String oldPath;
    };

    /** The alert windows that are open. */
    inline std::vector<juce::AlertWindow*> openAlertWindows()
    {
        std::vector<juce::AlertWindow*> windows;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* w = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                windows.push_back (w);

        return windows;
    }

    inline void closeAlertWindows()
    {
        for (auto* w : openAlertWindows())
            w->exitModalState (0);

        MessageLoop::pumpUntil ([] { return openAlertWindows().empty(); });
    }
}
