/*
 * Locates the per-user settings folder from the environment and stores the editor scale index
 * there as JSON in config.json. Reading goes through ReadRegularFile with a size limit, and
 * writing goes through ReplaceFileContent. Both entry points catch every exception. Looking up the
 * file path creates its folders, even when only reading.
 */
#include "Settings.hpp"

#include "EditorScale.hpp"
#include "Json.hpp"
#include "ReadRegularFile.hpp"
#include "ReplaceFileContent.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

#ifdef _WIN32
std::filesystem::path GetConfigBase()
{
    if (const wchar_t* appData = _wgetenv(L"APPDATA"))
        return appData;
    if (const wchar_t* profile = _wgetenv(L"USERPROFILE"))
        return std::filesystem::path(profile) / "AppData" / "Roaming";
    throw std::runtime_error("Could not find APPDATA");
}
#else
std::filesystem::path GetConfigBase()
{
    // An empty XDG_CONFIG_HOME is ignored, so HOME is used instead.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] != '\0')
        return xdg;
    // An empty HOME gives a folder relative to the host's working folder.
    if (const char* home = std::getenv("HOME"))
        return std::filesystem::path(home) / ".config";
    throw std::runtime_error("Could not find config directory");
}
#endif

std::filesystem::path GetConfigFile()
{
    const std::filesystem::path folder = GetConfigBase() / "quillmoth" / "skorvel_lite";
    std::filesystem::create_directories(folder);
    return folder / "config.json";
}

std::int32_t ScaleIndexFromText(std::string_view text)
{
    std::int32_t index = kDefaultScaleIndex;
    (void)json::Read(index, text);
    // Any value outside the scale indexes, including an unparsed one, falls back to the default.
    return IsScaleIndex(index) ? index : kDefaultScaleIndex;
}

std::optional<std::int32_t> ReadScaleSetting() noexcept
{
    try {
        const std::optional<std::string> text = ReadRegularFile(GetConfigFile(), kSettingsFileLimit);
        // A missing, unreadable or empty file gives nothing rather than the default, so the caller
        // can tell "no setting" apart from a stored one.
        if (!text || text->empty())
            return std::nullopt;
        return ScaleIndexFromText(*text);
    } catch (...) {
        return std::nullopt;
    }
}

void WriteScaleSetting(std::int32_t index) noexcept
{
    try {
        // An empty base folder (Windows: APPDATA set but empty) names no folder to write in;
        // reading still looks below the working folder.
        if (GetConfigBase().empty())
            return;
        // The result is not checked: a failed save leaves the previous file as it was and reports
        // nothing.
        ReplaceFileContent(GetConfigFile(), json::Write(index));
    } catch (...) {
    }
}
