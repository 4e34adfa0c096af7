// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class TempFolder {
public:
    // The folder name comes from one random_device draw. create_directories also makes any missing
    // parents and does not fail if the folder is already there.
    TempFolder()
        : path(std::filesystem::temp_directory_path() / ("skorvel-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path path;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text)
{
    // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
    // statement, and a failure to open goes unreported.
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Reads every byte; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
