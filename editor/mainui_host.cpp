#include "mainui.hpp"

#include "EditorScale.hpp"
#include "ParamRecords.hpp"
#include "PointsIntake.hpp"
#include "Settings.hpp"
#include "ThemeFiles.hpp"
#include "ValueText.hpp"

#include <cmath>
#include <cstring>

void SkorvelUI::stateChanged(const char* key, const char* value)
{
    if (std::strcmp(key, "points") == 0) {
        // The processor takes the same text through its own state; nothing goes back.
        if (TakePointsText(value, uiData.version, !uiData.points.empty(), stagedPoints)) {
            stagedPointsReady = true;
            // A drag in progress was on the curve that this one replaces. It ends without a
            // hand-over: the processor already has the restored curve, and nothing was edited.
            shaper.EndDrag();
            repaint();
        }
    } else if (std::strcmp(key, "theme") == 0) {
        if (ApplyThemeText(value, drawContext.theme))
            repaint();
    } else if (std::strcmp(key, "scale") == 0) {
        themeSelector.scaleDropdown.selectedIndex = ScaleIndexFromText(value);
        scaleDirty = true;
    }
}

// A restored curve is taken at the next frame or input, not as it arrives, since the kit hands
// the editor the parameters after the states and the symmetry switch decides how the curve
// shows; but before any input, so that no edit acts on the curve it replaced and no hand-over
// brings that curve back.
void SkorvelUI::TakeRestoredCurve()
{
    if (!stagedPointsReady)
        return;
    stagedPointsReady = false;
    uiData.points = stagedPoints;
    shaper.SyncPoints();
    // A restored curve that is not point-symmetric shows symmetric from its right half.
    if (uiData.symmetry)
        shaper.RebuildPoints();
}

void SkorvelUI::parameterChanged(uint32_t index, float value)
{
    // The processor keeps its previous value for NaN or an infinity, so the editor does too.
    if (!std::isfinite(value))
        return;
    if (FloatParam* param = FloatParamAt(uiData, index)) {
        // The user's drag wins over the host until it ends.
        if (!held[index])
            param->value = NormalisedValue(*param, value);
    } else if (bool* on = SwitchAt(uiData, index)) {
        const bool wasOn = *on;
        *on = value != 0.0f;
        // Turned on by the host, symmetry shows and edits the curve as when the user turns it on.
        if (index == kParamSymmetry && *on && !wasOn)
            ShowSymmetricCurve();
    }
    repaint();
}

void SkorvelUI::uiIdle()
{
    idleRan = true;
    const bool newSamples = CopyScope();
    if (!isAuBundle && !configRead) {
        ReadGlobalConfig();
        configRead = true;
    }
    if (scaleDirty) {
        uiScaleFactorChanged(EditorScale(getScaleFactor(), themeSelector.scaleDropdown.selectedIndex));
        const WindowSize size = EditorWindowSize(scale);
        setSize(size.width, size.height);
        scaleDirty = false;
    }
    if (newSamples)
        repaint();
}

// The host closes the editor while the user still holds a curve point: the edit ends as the
// release would have ended it, so that the processor and the host's next save keep it.
void SkorvelUI::uiClosing()
{
    EndCurveDrag();
}

void SkorvelUI::uiScaleFactorChanged(double factor)
{
    scale = static_cast<float>(factor);
    faderIn.SetScale(scale);
    faderOut.SetScale(scale);
    themeSelector.SetScale(scale);
    shaper.SetScale(scale);
    params.SetScale(scale);
}
