#include "mainui.hpp"

#include "Fonts.hpp"
#include "EditorScale.hpp"

#include <cstring>
#include <memory>

SkorvelUI::SkorvelUI()
    : UI(static_cast<uint>(kEditorWidth), static_cast<uint>(kEditorHeight), false)
{
    drawContext.nvg = getContext();
    loadSharedResources();
    createFontFromMemory("beviet-reg", kFontRegular, kFontRegular_size, false);
    createFontFromMemory("beviet-med", kFontMedium, kFontMedium_size, false);
    plugin = static_cast<SkorvelPlugin*>(getPluginInstancePointer());
    scale = static_cast<float>(getScaleFactor());
    const char* bundle = getBundlePath();
    isAuBundle = bundle != nullptr && std::strstr(bundle, ".component") != nullptr;
}

void SkorvelUI::UpdateDsp()
{
    auto* processor = static_cast<SkorvelPlugin*>(getPluginInstancePointer());
    processor->PublishUiData(std::make_shared<const UIData>(uiData));
}

START_NAMESPACE_DISTRHO

UI* createUI()
{
    return new SkorvelUI();
}

END_NAMESPACE_DISTRHO
