// A curve drag that the host cuts into, in the real editor window: the host closes the editor
// while the user still holds a curve point, or restores a project before the editor has handled
// the user's next input. Either way the editor, the processor and the host's next save end on
// one curve, and a finished edit is saved with a version of its own.
#include "ClapHost.hpp"
#include "CurvePixels.hpp"
#include "EditorSession.hpp"
#include "KitStream.hpp"
#include "OpenClapEditor.hpp"
#include "WindowTestEnvironment.hpp"
#include "X11Screen.hpp"

#include "Json.hpp"
#include "PointsState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowTestEnvironment("skorvel-curve-drag-test"));

// The top right end of the default curve, locked in x; the drag takes it 70 of the square's
// 380 pixels down, and symmetry takes the other end up with it.
constexpr WindowPoint kRightEnd{440, 110};
constexpr WindowPoint kDraggedTo{440, 180};
constexpr float kDraggedY = 1.0f - 2.0f * 70.0f / 380.0f;

PointsState SavedPoints(const ClapInstance& instance)
{
    KitTexts texts = SplitKitStream(SavedState(instance));
    PointsState points;
    EXPECT_FALSE(json::Read(points, StateText(texts, "points").c_str()));
    return points;
}

std::vector<std::pair<float, float>> Positions(const CurvePoints& points)
{
    std::vector<std::pair<float, float>> positions;
    for (const CurvePoint& p : points)
        positions.emplace_back(p.pos.x, p.pos.y);
    return positions;
}

bool HoldsTheDrag(const ClapInstance& instance)
{
    const CurvePoints points = SavedPoints(instance).points;
    return points.size() == 4 && std::abs(points[3].pos.y - kDraggedY) < 1e-5f;
}

// An open editor in which the user holds a curve point after a few motion steps that the
// processor has taken.
struct HeldCurvePoint : OpenClapEditor {
    using OpenClapEditor::OpenClapEditor;

    void Hold()
    {
        editor->PressAndMove(kRightEnd, kDraggedTo);
        EXPECT_TRUE(editor->TickUntil([&] { return HoldsTheDrag(instance); }));
    }
};

TEST(InterruptedCurveDrag, EditorClosedMidDragFinishesTheEdit)
{
    X11Screen screen;
    for (const bool hideFirst : {true, false}) {
        SCOPED_TRACE(hideFirst ? "hidden, then destroyed" : "destroyed while shown");
        HeldCurvePoint held(screen);
        ClapInstance& instance = held.instance;
        // A stopped host: no block takes anything from here on.
        instance.StopProcessing();
        const std::vector<uint8_t> earlier = SavedState(instance);
        held.Hold();
        ASSERT_EQ(SavedPoints(instance).version, 0u) << "the drag is not finished yet";
        const int marksBefore = instance.DirtyMarks();

        held.editor->Close(hideFirst);
        screen.Button(1, false);

        EXPECT_EQ(instance.DirtyMarks(), marksBefore + 1);
        const std::vector<uint8_t> saved = SavedState(instance);
        const PointsState finished = SavedPoints(instance);
        EXPECT_NE(finished.version, 0u);
        EXPECT_TRUE(HoldsTheDrag(instance));

        ClapInstance fresh(held.module, kPluginId);
        ASSERT_TRUE(fresh.LoadState(saved));
        EXPECT_EQ(json::Write(SavedPoints(fresh)), json::Write(finished)) << "a fresh instance keeps its own curve";

        ASSERT_TRUE(instance.LoadState(earlier));
        instance.ProcessSignal(StereoSignal(480), [] { return 480u; });
        KitTexts earlierTexts = SplitKitStream(earlier);
        EXPECT_EQ(json::Write(SavedPoints(instance)), StateText(earlierTexts, "points"))
            << "the earlier save does not come back";
    }
}

// A point-symmetric curve unlike the dragged one, so that symmetry, which is on, shows it as it is.
CurvePoints RestoredCurve()
{
    const auto point = [](std::uint64_t id, float x, float y) {
        CurvePoint p{};
        p.id = id;
        p.pos = vec2{x, y};
        return p;
    };
    return {point(1, -1.0f, -1.0f), point(2, -0.5f, 0.8f), point(2, 0.5f, -0.8f), point(1, 1.0f, 1.0f)};
}

// The host restores a project while the user holds a curve point; the editor's next tick comes
// late, the host's main thread being busy, and brings the user's next input: the release, or
// one more motion with the button still held.
TEST(InterruptedCurveDrag, RestoreMidDragLeavesEditorProcessorAndSaveOnTheRestoredCurve)
{
    X11Screen screen;
    for (const bool release : {true, false}) {
        SCOPED_TRACE(release ? "then the release" : "then a motion, the button held");
        HeldCurvePoint held(screen);
        ClapInstance& instance = held.instance;
        KitTexts texts = SplitKitStream(SavedState(instance));
        StateText(texts, "points") = json::Write(PointsState{424242, RestoredCurve()});
        ParamText(texts, "_dc_filter") = "0";  // so that a constant input shows the curve at one x
        const std::vector<uint8_t> project = JoinKitStream(texts);
        held.Hold();
        instance.ProcessSignal(StereoSignal(480), [] { return 480u; });

        if (release)
            screen.Button(1, false);
        else
            screen.MoveTo(held.editor->EditorWindow(), 440, 250);
        ASSERT_TRUE(instance.LoadState(project));
        // The audio thread goes on while the main thread is busy.
        instance.ProcessSignal(StereoSignal(480), [] { return 480u; });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        held.editor->Tick();

        EXPECT_EQ(Positions(SavedPoints(instance).points), Positions(RestoredCurve())) << "the save right after";
        // Curve x -0.263 and 0.263: rows 220 and 380 on the restored curve, 332 and 268 on the
        // dragged one.
        EXPECT_TRUE(held.editor->TickUntil([&] {
            const WindowImage image = screen.Capture(held.editor->EditorWindow());
            return CurveDrawnNear(image, 200, 220) && CurveDrawnNear(image, 300, 380);
        }));
        const WindowImage drawn = screen.Capture(held.editor->EditorWindow());
        EXPECT_FALSE(CurveDrawnNear(drawn, 200, 332) || CurveDrawnNear(drawn, 300, 268));

        // The processor's curve at x 0.5 as it sounds, against an instance that opened the project.
        StereoSignal constant(4800);
        std::ranges::fill(constant.left, 0.5f);
        std::ranges::fill(constant.right, 0.5f);
        const StereoSignal heard = instance.ProcessSignal(constant, [] { return 480u; });
        ClapInstance reference(held.module, kPluginId);
        ASSERT_TRUE(reference.Activate(48000.0));
        ASSERT_TRUE(reference.LoadState(project));
        const StereoSignal expected = reference.ProcessSignal(constant, [] { return 480u; });
        EXPECT_NEAR(heard.left.back(), expected.left.back(), 1e-4f);
        EXPECT_NEAR(expected.left.back(), -0.8f, 0.01f);
        EXPECT_EQ(Positions(SavedPoints(instance).points), Positions(RestoredCurve())) << "the save after a block";

        if (!release)
            screen.Button(1, false);
    }
}

}  // namespace
