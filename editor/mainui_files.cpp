/*
 * Carries out the file dialog's choice by saving or loading the theme, and reads or writes the
 * shared scale setting through the dropdown's selected index. A read setting only marks the scale
 * dirty; uiIdle applies it.
 */
#include "mainui.hpp"

#include "Settings.hpp"
#include "ThemeFiles.hpp"

void SkorvelUI::uiFileBrowserSelected(const char* path)
{
    if (path == nullptr)
        return;
    // fileBrowserMode records which dialog was opened last; any other value ignores the chosen
    // path.
    if (fileBrowserMode == 0)
        SaveTheme(path);
    else if (fileBrowserMode == 1)
        LoadTheme(path);
}

void SkorvelUI::SaveTheme(const char* path)
{
    SaveThemeFile(path, drawContext.theme);
}

void SkorvelUI::LoadTheme(const char* path)
{
    // The file's own text goes to the processor, so the project stores it as it was.
    if (const std::optional<std::string> text = LoadThemeFile(path, drawContext.theme)) {
        setState("theme", text->c_str());
        repaint();
    }
}

void SkorvelUI::ReadGlobalConfig()
{
    if (const std::optional<std::int32_t> index = ReadScaleSetting()) {
        themeSelector.scaleDropdown.selectedIndex = *index;
        // The new index is applied on the next uiIdle, which also resizes the window.
        scaleDirty = true;
    }
}

void SkorvelUI::WriteGlobalConfig()
{
    WriteScaleSetting(themeSelector.scaleDropdown.selectedIndex);
}
