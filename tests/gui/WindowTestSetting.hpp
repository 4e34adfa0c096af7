// What a window test runs in: a private X server, and a settings folder of the test's own,
// since a user's scale setting would move every control and choosing a scale writes that file.
#pragma once

#include "XvfbServer.hpp"

#include <filesystem>
#include <string>

class WindowTestSetting {
public:
    // The settings folder is named after the test and the process.
    explicit WindowTestSetting(const std::string& testName);
    ~WindowTestSetting();
    WindowTestSetting(const WindowTestSetting&) = delete;
    WindowTestSetting& operator=(const WindowTestSetting&) = delete;

private:
    XvfbServer server;
    std::filesystem::path settings;
};
