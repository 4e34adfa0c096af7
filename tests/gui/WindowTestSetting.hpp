// What a window test runs in: a private X server, and a folder of the test's own that holds
// its settings folder, since a user's scale setting would move every control and choosing a
// scale writes that file.
#pragma once

#include "XvfbServer.hpp"

#include <filesystem>
#include <string>

class WindowTestSetting {
public:
    // The folder is named after the test and the process.
    explicit WindowTestSetting(const std::string& testName);
    ~WindowTestSetting();
    WindowTestSetting(const WindowTestSetting&) = delete;
    WindowTestSetting& operator=(const WindowTestSetting&) = delete;

    // Removed with everything in it at the end.
    const std::filesystem::path& Folder() const { return folder; }

private:
    XvfbServer server;
    std::filesystem::path folder;
};
