#include "mainui.hpp"

#include "CurveVersion.hpp"
#include "Json.hpp"
#include "ParamRecords.hpp"
#include "PointerEvent.hpp"
#include "ThemeFileDialogs.hpp"
#include "ValueText.hpp"

#include <algorithm>

bool SkorvelUI::onMouse(const MouseEvent& received)
{
    TakeRestoredCurve();
    // A made-up release ends every drag as the user's would, but lands outside every widget, so
    // that it completes no double click and presses no button.
    MouseEvent ev = received;
    if (IsMadeUpRelease(received))
        ev.pos = DGL::Point<double>(-1e6, -1e6);

    // The theme panel sees every event first; what it uses nobody else sees, except that a
    // release it takes still ends the drags begun outside it.
    const ThemeSelector::MouseResult panel = themeSelector.OnMouse(ev);
    if (panel.consumed && !ev.press)
        EndDragsUnderPanel(ev);
    const bool handled = panel.consumed || OnCurveOrControls(ev);

    if (panel.scaleChanged && !isAuBundle) {
        setState("scale", json::Write(themeSelector.scaleDropdown.selectedIndex).c_str());
        WriteGlobalConfig();
        scaleDirty = true;
    }
    if (panel.saveClicked) {
        openFileBrowser(SaveThemeDialogOptions());
        fileBrowserMode = 0;
    }
    if (panel.loadClicked) {
        openFileBrowser(LoadThemeDialogOptions());
        fileBrowserMode = 1;
    }
    if (handled)
        repaint();
    return handled;
}

bool SkorvelUI::OnCurveOrControls(const MouseEvent& ev)
{
    // A release belongs to the curve editor whenever a press in its area began a drag,
    // whether or not that press picked a point.
    const bool curveWasDragging = shaper.dragging;
    const bool curveTook = shaper.OnMouse(ev);
    if (ev.press ? curveTook : curveTook || curveWasDragging) {
        ForwardToDraggedControls(ev);
        if (!ev.press)
            FinishCurveEdit();
        return true;
    }

    ParamChanges faders;
    faders.Add(kParamIn, faderIn.onMouse(ev));
    faders.Add(kParamOut, faderOut.onMouse(ev));
    const ParamChanges controls = params.OnMouse(ev);
    ApplyParamChanges(controls, faders);
    return faders.handled || controls.handled;
}

// The release over the panel counts as no click on the curve, which the panel hides.
void SkorvelUI::EndDragsUnderPanel(const MouseEvent& ev)
{
    EndCurveDrag();
    ForwardToDraggedControls(ev);
}

// Ends a curve drag whose release the curve editor will never see, without counting a click.
void SkorvelUI::EndCurveDrag()
{
    if (!shaper.dragging)
        return;
    shaper.EndDrag();
    FinishCurveEdit();
}

// A finished curve edit gets a new version, and the processor gets the finished curve.
void SkorvelUI::FinishCurveEdit()
{
    uiData.version = NextCurveVersion(uiData.version, SystemClockCount());
    UpdateDsp();
    // The curve reaches the processor directly, never through setState, so the host learns of
    // the finished edit only from this notice; with the processor gone there is nothing to save.
    if (Processor() != nullptr)
        markStateChanged("points");
}

// The release that ends a control's drag reaches that control, whichever widget took it, so
// that no gesture stays open and no fader keeps following a pointer with no button held.
void SkorvelUI::ForwardToDraggedControls(const MouseEvent& ev)
{
    ParamChanges faders;
    if (!ev.press) {
        for (auto [fader, index] : {std::pair{&faderIn, kParamIn}, std::pair{&faderOut, kParamOut}}) {
            if (fader->dragging)
                faders.Add(index, fader->onMouse(ev));
        }
    }
    const bool sliderDragged = params.drive.dragging || params.mix.dragging;
    ApplyParamChanges(sliderDragged ? params.OnMouse(ev) : ParamChanges{}, faders);
}

void SkorvelUI::ApplyParamChanges(const ParamChanges& controls, const ParamChanges& faders)
{
    for (std::uint32_t i = 0; i < kParamCount; ++i) {
        if (controls.begin[i] || faders.begin[i]) {
            editParameter(i, true);
            held[i] = true;
        }
        if (controls.changed[i])
            setParameterValue(i, NaturalValue(i));
        if (faders.changed[i])
            setParameterValue(i, NaturalValue(i));
        if (controls.end[i] || faders.end[i]) {
            setParameterValue(i, NaturalValue(i));
            editParameter(i, false);
            held[i] = false;
        }
    }
    if (controls.changed[kParamSymmetry] && uiData.symmetry)
        ShowSymmetricCurve();
}

// Turning symmetry on shows the curve mirrored from its right half at once, and symmetric edits
// start from it; the processor gets it with the next curve edit.
void SkorvelUI::ShowSymmetricCurve()
{
    shaper.SyncPoints();
    shaper.RebuildPoints();
}

float SkorvelUI::NaturalValue(std::uint32_t index)
{
    if (const FloatParam* param = FloatParamAt(uiData, index))
        return ::NaturalValue(*param);
    return *SwitchAt(uiData, index) ? 1.0f : 0.0f;
}

bool SkorvelUI::onMotion(const MotionEvent& ev)
{
    TakeRestoredCurve();
    if (themeSelector.OnMotion(ev)) {
        SendTheme();
        repaint();
        return true;
    }

    bool changed = false;
    if (shaper.OnMotion(ev)) {
        // The version stays until the release stamps the finished edit.
        if (shaper.dragging)
            UpdateDsp();
        repaint();
        changed = true;
    }

    const auto [x, y] = PointerPosition(ev.pos);
    std::array<bool, kParamCount> moved{};
    for (auto [fader, index] : {std::pair{&faderIn, kParamIn}, std::pair{&faderOut, kParamOut}}) {
        if (!fader->dragging)
            continue;
        const float top = fader->scaledPos.y;
        const float height = fader->scaledSize.y;
        fader->param->value = y < top ? 1.0f : y > top + height ? 0.0f : 1.0f - std::clamp((y - top) / height, 0.0f, 1.0f);
        fader->pointer = {x, y};
        moved[index] = true;
    }
    // 200 pixels of vertical motion run a text slider's whole range.
    for (auto [slider, index] : {std::pair{&params.drive, kParamDrive}, std::pair{&params.mix, kParamMix}}) {
        if (!slider->dragging)
            continue;
        slider->param->value = std::clamp(slider->param->value + (slider->lastY - y) * 0.005f, 0.0f, 1.0f);
        slider->lastY = y;
        moved[index] = true;
    }
    const bool anyMoved = std::ranges::any_of(moved, [](bool m) { return m; });
    if (anyMoved) {
        repaint();
        for (std::uint32_t i = 0; i < kParamCount; ++i) {
            if (moved[i])
                setParameterValue(i, NaturalValue(i));
        }
    }
    if (!changed && !anyMoved)
        return false;
    repaint();
    return true;
}

void SkorvelUI::SendTheme()
{
    setState("theme", json::Write(ThemeExport(drawContext.theme)).c_str());
}
