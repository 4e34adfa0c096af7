#include "ThemeFiles.hpp"

#include "Json.hpp"
#include "ReadRegularFile.hpp"
#include "ReplaceFileContent.hpp"

#include <filesystem>
#include <utility>

namespace {

// The kit reports paths in UTF-8; on Windows they become wide here.
std::filesystem::path KitPath(const char* path)
{
    return std::filesystem::path(reinterpret_cast<const char8_t*>(path));
}

// Theme files are read as text: on Windows a line that ends in "\r\n" on the disk ends in "\n".
std::string WithTextLineEnds(std::string text)
{
#ifdef _WIN32
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n')
            text[kept++] = text[i];
    }
    text.resize(kept);
#endif
    return text;
}

}  // namespace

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
        if (path != nullptr)
            ReplaceFileContent(KitPath(path), json::Write(ThemeExport(theme)));
    } catch (...) {
    }
}

std::optional<std::string> LoadThemeFile(const char* path, Theme& theme) noexcept
{
    try {
        if (path == nullptr)
            return std::nullopt;
        std::optional<std::string> text = ReadRegularFile(KitPath(path), kThemeFileLimit);
        if (!text)
            return std::nullopt;
        *text = WithTextLineEnds(std::move(*text));
        if (!ApplyThemeText(*text, theme))
            return std::nullopt;
        return text;
    } catch (...) {
        return std::nullopt;
    }
}
