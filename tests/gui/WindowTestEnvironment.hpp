// One private X server and settings folder for every test of a GoogleTest program.
#pragma once

#include "WindowTestSetting.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class WindowTestEnvironment : public ::testing::Environment {
public:
    explicit WindowTestEnvironment(std::string testName) : name(std::move(testName)) {}
    void SetUp() override { setting = std::make_unique<WindowTestSetting>(name); }
    void TearDown() override { setting.reset(); }

    // The setting's own folder, while the environment is set up.
    const std::filesystem::path& Folder() const { return setting->Folder(); }

private:
    std::string name;
    std::unique_ptr<WindowTestSetting> setting;
};
