/*
 * Builds the editor window and its widgets at the host's scale factor, loads the two embedded
 * fonts and finds the processor instance. UpdateDsp hands the processor an immutable snapshot of
 * uiData, and CopyScope pulls the newest scope samples into the shaper; both do nothing once the
 * processor is gone.
 */
#include "mainui.hpp"

#include "EditorScale.hpp"
#include "Fonts.hpp"
#include "ScopeFeed.hpp"

#include <cstring>
#include <memory>

namespace {

constexpr vec2 kFaderSize{6.0f, 324.0f};
constexpr float kFaderDefaultDb = 0.0f;

}  // namespace

// Members are initialised in declaration order, so uiData exists before the widgets that bind to
// its fields.
SkorvelUI::SkorvelUI()
    : UI(static_cast<uint>(kEditorWidth), static_cast<uint>(kEditorHeight), false),
      drawContext{getContext(), Theme()},
      themeSelector(&drawContext, static_cast<float>(getScaleFactor())),
      faderIn(drawContext, uiData.in, "in", {29.0f, 140.0f}, kFaderSize, kFaderDefaultDb, false,
              static_cast<float>(getScaleFactor())),
      faderOut(drawContext, uiData.out, "out", {463.0f, 140.0f}, kFaderSize, kFaderDefaultDb, true,
               static_cast<float>(getScaleFactor())),
      shaper(drawContext, uiData.points, uiData.symmetry, static_cast<float>(getScaleFactor()), {60.0f, 110.0f},
             380.0f),
      params(uiData, drawContext, static_cast<float>(getScaleFactor()))
{
    loadSharedResources();
    createFontFromMemory("beviet-reg", kFontRegular, kFontRegular_size, false);
    createFontFromMemory("beviet-med", kFontMedium, kFontMedium_size, false);
    scale = static_cast<float>(getScaleFactor());
    const char* bundle = getBundlePath();
    // A bundle path containing ".component" marks an AU build; there the scale dropdown is
    // disabled, and uiIdle never reads the global scale setting.
    isAuBundle = bundle != nullptr && std::strstr(bundle, ".component") != nullptr;
    themeSelector.scaleDropdown.disabled = isAuBundle;
}

SkorvelPlugin* SkorvelUI::Processor()
{
    return static_cast<SkorvelPlugin*>(getPluginInstancePointer());
}

void SkorvelUI::UpdateDsp()
{
    // Each call publishes a fresh shared copy, so edits made afterwards never reach a copy the
    // processor already holds.
    if (SkorvelPlugin* processor = Processor())
        processor->PublishUiData(std::make_shared<const UIData>(uiData));
}

bool SkorvelUI::CopyScope()
{
    SkorvelPlugin* processor = Processor();
    // Returns whether new samples arrived; uiIdle repaints only when they did.
    return processor != nullptr
           && CopyNewestScope(processor->scopeBuffer, processor->scopeWriteCount, processor->scopeLastSeen,
                              shaper.scopeSamples);
}

START_NAMESPACE_DISTRHO

UI* createUI()
{
    return new SkorvelUI();
}

END_NAMESPACE_DISTRHO
