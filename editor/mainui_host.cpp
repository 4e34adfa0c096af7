#include "mainui.hpp"

#include "EditorScale.hpp"
#include "Json.hpp"
#include "ParamRecords.hpp"
#include "PointsIntake.hpp"
#include "Theme.hpp"

#include <cmath>
#include <cstring>

void SkorvelUI::stateChanged(const char* key, const char* value)
{
    if (std::strcmp(key, "points") == 0) {
        if (TakePointsText(value, uiData.version, !uiData.points.empty(), stagedPoints)) {
            stagedPointsReady = true;
            repaint();
        }
    } else if (std::strcmp(key, "theme") == 0) {
        ThemeExport stored(drawContext.theme);
        if (!json::Read(stored, value)) {
            drawContext.theme = stored;
            repaint();
        }
    } else if (std::strcmp(key, "scale") == 0) {
        scaleIndex = ScaleIndexFromText(value);
        scaleDirty = true;
    }
}

void SkorvelUI::parameterChanged(uint32_t index, float value)
{
    if (FloatParam* param = FloatParamAt(uiData, index)) {
        if (!held[index])
            param->value = (value - param->min) / (param->max - param->min);
    } else if (bool* on = SwitchAt(uiData, index)) {
        *on = value != 0.0f;
    }
    repaint();
}

void SkorvelUI::uiIdle()
{
    idleRan = true;
    if (!isAuBundle && !configRead) {
        ReadGlobalConfig();
        configRead = true;
    }
    if (scaleDirty) {
        uiScaleFactorChanged(EditorScale(getScaleFactor(), scaleIndex));
        setSize(static_cast<uint>(std::trunc(kEditorWidth * scale)), static_cast<uint>(std::trunc(kEditorHeight * scale)));
        scaleDirty = false;
    }
}

void SkorvelUI::uiScaleFactorChanged(double factor)
{
    scale = static_cast<float>(factor);
}

void SkorvelUI::uiFileBrowserSelected(const char*) {}
void SkorvelUI::ReadGlobalConfig() {}
void SkorvelUI::WriteGlobalConfig() {}
