#include "ThemeFiles.hpp"

#include "Json.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

bool ApplyThemeText(std::string_view text, Theme& theme)
{
    ThemeExport stored(theme);
    if (json::Read(stored, text))
        return false;
    theme = stored;
    return true;
}

void SaveThemeFile(const char* path, const Theme& theme) noexcept
{
    try {
        std::ofstream out(path, std::ios::trunc);
        if (!out)
            return;
        out << json::Write(ThemeExport(theme));
    } catch (...) {
    }
}

std::optional<std::string> LoadThemeFile(const char* path, Theme& theme) noexcept
{
    try {
        std::error_code failed;
        if (path == nullptr || !std::filesystem::exists(path, failed))
            return std::nullopt;
        std::ifstream in(path);
        if (!in)
            return std::nullopt;
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!ApplyThemeText(text, theme))
            return std::nullopt;
        return text;
    } catch (...) {
        return std::nullopt;
    }
}
