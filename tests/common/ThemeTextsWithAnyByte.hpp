// Theme texts as a saved state may hold them: the processor keeps any theme text as it comes, and
// a theme file may carry any bytes after its closing brace, 0xFF (ÿ in Latin-1) among them.
#pragma once

#include <string>
#include <vector>

struct NamedThemeText {
    std::string name;
    std::string text;
};

inline std::vector<NamedThemeText> ThemeTextsWithAnyByte()
{
    const std::string theme = R"({"subBackground":{"r":1,"g":0,"b":0,"a":1}})";
    return {
        {"0xFF alone", "\xff"},
        {"0xFF first", "\xff" + theme},
        {"0xFF last", theme + "\xff"},
        {"0xFE, then 0xFF", "\xfe\xff"},
        {"0xFF beside 0xFE", theme + "\xff\xfe\xff\xff"},
        // as a Latin-1 editor saves a note after the object
        {"Latin-1 text", theme + "\n/* th\xe8me de Lo\xef" "c, \xa9 2024: na\xefve \xff */\n"},
    };
}
