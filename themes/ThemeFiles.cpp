#include "ThemeFiles.hpp"

#include "Json.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

bool ApplyThemeText(std::string_view text, Theme& theme)
{
    // Read over the default palette, not the one in force: the text is what is sent and
    // saved, so a colour it lacks must look the same now as in a reopened editor.
    ThemeExport stored{Theme()};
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
