// A curve editor at the editor's layout, bound to its own point list and symmetry flag, with
// events built in window pixels.
#pragma once

#include "HeadlessNanoVG.hpp"
#include "MouseEvents.hpp"
#include "Shaper.hpp"

#include "CurveModel.hpp"

#include <cstdint>

struct ShaperFixture {
    explicit ShaperFixture(bool symmetric = false, float scale = 1.0f)
        : symmetry(symmetric), shaper(context, points, symmetry, scale, {60.0f, 110.0f}, 380.0f)
    {
    }

    // A curve as a restored state brings it: the editor resyncs, and rebuilds when symmetric.
    // A drawing places the tension handles.
    void UseCurve(const CurvePoints& curve)
    {
        points = curve;
        shaper.SyncPoints();
        if (symmetry)
            shaper.RebuildPoints();
        Draw();
    }

    void Draw()
    {
        vg.Frame(500, 530, [&] { shaper.Draw(); });
    }

    // Window position of a curve point.
    vec2 At(float x, float y) const { return shaper.CurveToWindow({x, y}); }

    bool Press(vec2 at, unsigned button = 1) { return shaper.OnMouse(mouse::Press(at.x, at.y, button), now); }
    bool Release(vec2 at, unsigned button = 1) { return shaper.OnMouse(mouse::Release(at.x, at.y, button), now); }
    bool Move(vec2 at) { return shaper.OnMotion(mouse::Motion(at.x, at.y)); }

    // A click is a press and a release at one place; `gap` nanoseconds pass before it.
    bool Click(vec2 at, std::int64_t gap = 1'000'000'000)
    {
        now += gap;
        Press(at);
        return Release(at);
    }

    HeadlessNanoVG vg;
    DrawContext context{vg.get(), Theme()};
    CurvePoints points;
    bool symmetry;
    Shaper shaper;
    std::int64_t now = 10'000'000'000;
};

inline CurvePoint MakePoint(std::uint64_t id, float x, float y, bool isMirror = false, float tension = 0.0f)
{
    CurvePoint p{};
    p.id = id;
    p.pos = {x, y};
    p.isMirror = isMirror;
    p.tension = tension;
    return p;
}
