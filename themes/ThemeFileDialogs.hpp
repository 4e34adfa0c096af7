// What the editor asks the kit's file dialog for when a theme is saved or loaded.
#pragma once

#include "extra/FileBrowserDialog.hpp"

inline DISTRHO::FileBrowserOptions SaveThemeDialogOptions()
{
    DISTRHO::FileBrowserOptions options;
    options.saving = true;
    options.defaultName = "theme.json";
    options.title = "Save Theme";
    return options;
}

inline DISTRHO::FileBrowserOptions LoadThemeDialogOptions()
{
    DISTRHO::FileBrowserOptions options;
    options.title = "Load Theme";
    return options;
}
