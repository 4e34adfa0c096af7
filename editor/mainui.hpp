// The editor: owns what it shows and edits, lays its widgets out at the editor scale, and
// carries the user's edits to the host and the processor.
#pragma once

#include "DistrhoUI.hpp"

#include "DrawContext.hpp"
#include "Fader.hpp"
#include "ParamChanges.hpp"
#include "ParamIndex.hpp"
#include "Params.hpp"
#include "Shaper.hpp"
#include "ThemeSelector.hpp"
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
    // The layout follows the editor scale alone.
    void onResize(const ResizeEvent&) override {}
    void onNanoDisplay() override;

    void parameterChanged(uint32_t index, float value) override;
    void stateChanged(const char* key, const char* value) override;
    void uiIdle() override;
    void uiClosing() override;
    void uiScaleFactorChanged(double factor) override;
    void uiFileBrowserSelected(const char* path) override;

private:
    // Null once a VST3 host has destroyed the processor before it closes the editor.
    SkorvelPlugin* Processor();
    bool CopyScope();
    void TakeRestoredCurve();
    bool OnCurveOrControls(const MouseEvent& ev);
    void EndDragsUnderPanel(const MouseEvent& ev);
    void EndCurveDrag();
    void FinishCurveEdit();
    void ForwardToDraggedControls(const MouseEvent& ev);
    void ApplyParamChanges(const ParamChanges& controls, const ParamChanges& faders);
    void ShowSymmetricCurve();
    float NaturalValue(std::uint32_t index);
    void SendTheme();
    void ReadGlobalConfig();
    void WriteGlobalConfig();
    void LoadTheme(const char* path);
    void SaveTheme(const char* path);

    UIData uiData;
    DrawContext drawContext;
    CurvePoints stagedPoints;
    bool stagedPointsReady = false;
    ThemeSelector themeSelector;
    Fader faderIn;
    Fader faderOut;
    Shaper shaper;
    float scale = 1.0f;
    Params params;
    bool idleRan = false;
    bool scaleDirty = false;
    bool configRead = false;
    std::array<bool, kParamCount> held{};
    bool isAuBundle = false;
    int fileBrowserMode = -1;  // 0 save, 1 load: the dialog asked for last
};
