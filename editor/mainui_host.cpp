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

void SkorvelUI::uiScaleFactorChanged(double factor)
{
    scale = static_cast<float>(factor);
    faderIn.SetScale(scale);
    faderOut.SetScale(scale);
    themeSelector.SetScale(scale);
    shaper.SetScale(scale);
    params.SetScale(scale);
}
