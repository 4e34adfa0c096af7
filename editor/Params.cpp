/*
 * Builds the five text controls at fixed unscaled spots in two rows, gives every mouse event to
 * all of them and gathers each one's result into a single ParamChanges. Drawing and rescaling also
 * go to all five.
 */
#include "Params.hpp"

#include "DoubleClick.hpp"

namespace {

// The two rows of text controls, above and below the curve editor (unscaled).
constexpr float kUpperRowY = 81.0f;
constexpr float kLowerRowY = 496.0f;

}  // namespace

Params::Params(UIData& data, DrawContext& context, float scale)
    : drive(context, data.drive, "drive", {81.0f, kUpperRowY}, 0.5f, scale),
      mix(context, data.mix, "mix", {310.0f, kLowerRowY}, 1.0f, scale),
      dcFilter(context, data.dcFilter, "dc filter", {211.0f, kUpperRowY}, scale),
      symmetry(context, data.symmetry, "symmetry", {110.0f, kLowerRowY}, scale),
      clipper(context, data.clipper, "clipper", {332.0f, kUpperRowY}, scale)
{
    // Runs after every member is constructed, so this format is the one drive keeps.
    data.drive.format = "{:.2f} dB";
}

ParamChanges Params::OnMouse(const DGL::Widget::MouseEvent& ev)
{
    return OnMouse(ev, SteadyNanoseconds());
}

ParamChanges Params::OnMouse(const DGL::Widget::MouseEvent& ev, std::int64_t now)
{
    ParamChanges changes;
    // No control stops the others from seeing the event. Both sliders get the same clock reading,
    // and Add overwrites each slider's entries, so the three arrays reflect this event alone.
    changes.Add(kParamDrive, drive.OnMouse(ev, now));
    changes.Add(kParamMix, mix.OnMouse(ev, now));
    changes.AddToggle(kParamDcFilter, dcFilter.OnMouse(ev));
    changes.AddToggle(kParamSymmetry, symmetry.OnMouse(ev));
    changes.AddToggle(kParamClipper, clipper.OnMouse(ev));
    return changes;
}

void Params::Draw()
{
    drive.Draw();
    mix.Draw();
    dcFilter.Draw();
    symmetry.Draw();
    clipper.Draw();
}

void Params::SetScale(float scale)
{
    drive.SetScale(scale);
    mix.SetScale(scale);
    dcFilter.SetScale(scale);
    symmetry.SetScale(scale);
    clipper.SetScale(scale);
}
