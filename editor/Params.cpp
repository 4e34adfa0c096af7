#include "Params.hpp"

#include "DoubleClick.hpp"

Params::Params(UIData& data, DrawContext& context, float scale)
    : drive(context, data.drive, "drive", {81.0f, 81.0f}, 0.5f, scale),
      mix(context, data.mix, "mix", {310.0f, 496.0f}, 1.0f, scale),
      dcFilter(context, data.dcFilter, "dc filter", {211.0f, 81.0f}, scale),
      symmetry(context, data.symmetry, "symmetry", {110.0f, 496.0f}, scale),
      clipper(context, data.clipper, "clipper", {332.0f, 81.0f}, scale)
{
    data.drive.format = "{:.2f} dB";
}

ParamChanges Params::OnMouse(const DGL::Widget::MouseEvent& ev)
{
    return OnMouse(ev, SteadyNanoseconds());
}

ParamChanges Params::OnMouse(const DGL::Widget::MouseEvent& ev, std::int64_t now)
{
    ParamChanges changes;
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
