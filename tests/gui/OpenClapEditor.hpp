// A CLAP instance that has run a few blocks, with its editor open in a host window and drawn.
#pragma once

#include "ClapHost.hpp"
#include "EditorColours.hpp"
#include "EditorSession.hpp"
#include "X11Screen.hpp"

#include <gtest/gtest.h>

#include <memory>

struct OpenClapEditor {
    ClapModule module{SKORVEL_CLAP_PATH};
    ClapInstance instance{module, kPluginId};
    std::unique_ptr<EditorSession> editor;

    explicit OpenClapEditor(X11Screen& screen)
    {
        EXPECT_TRUE(instance.Activate(48000.0));
        editor = std::make_unique<EditorSession>(instance, screen);
        EXPECT_TRUE(editor->TickUntil([&] {
            return screen.Viewable(editor->EditorWindow())
                   && screen.Capture(editor->EditorWindow()).At(5, 5) == kHeaderColour;
        }));
        instance.ProcessSignal(StereoSignal(4800), [] { return 480u; });
        instance.TakeOutputEvents();
    }
};
