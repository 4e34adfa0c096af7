// The editor: owns what it shows and edits, lays its widgets out at the editor scale, and
// carries the user's edits to the host and the processor.
#pragma once

#include "DistrhoUI.hpp"

#include "DrawContext.hpp"
#include "ParamIndex.hpp"
#include "UIData.hpp"
#include "maindsp.hpp"

#include <array>
#include <cstdint>

class SkorvelUI : public DISTRHO::UI {
public:
    SkorvelUI();

    // Hands a read-only copy of the working record to the processor's next block.
    void UpdateDsp();

protected:
    bool onMouse(const MouseEvent& ev) override;
    bool onMotion(const MotionEvent& ev) override;
    void onResize(const ResizeEvent&) override {}
    void onNanoDisplay() override;

    void parameterChanged(uint32_t index, float value) override;
    void stateChanged(const char* key, const char* value) override;
    void uiIdle() override;
    void uiScaleFactorChanged(double factor) override;
    void uiFileBrowserSelected(const char* path) override;

private:
    void ReadGlobalConfig();
    void WriteGlobalConfig();

    UIData uiData;
    DrawContext drawContext;
    CurvePoints stagedPoints;
    bool stagedPointsReady = false;
    float scale = 1.0f;
    SkorvelPlugin* plugin = nullptr;
    bool idleRan = false;
    bool scaleDirty = false;
    bool configRead = false;
    std::array<bool, kParamCount> held{};
    bool isAuBundle = false;
    int fileBrowserMode = -1;
    std::int32_t scaleIndex = 1;
};
