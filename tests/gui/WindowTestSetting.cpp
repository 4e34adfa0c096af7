/*
 * Makes a temporary folder for each test and process with a settings subfolder inside, points
 * XDG_CONFIG_HOME at that subfolder and clears DPF_SCALE_FACTOR; the destructor deletes the
 * folder.
 */
#include "WindowTestSetting.hpp"

#include <unistd.h>

#include <cstdlib>

WindowTestSetting::WindowTestSetting(const std::string& testName)
    : folder(std::filesystem::temp_directory_path() / (testName + "-" + std::to_string(getpid())))
{
    const std::filesystem::path settings = folder / "settings";
    std::filesystem::create_directories(settings);
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    unsetenv("DPF_SCALE_FACTOR");
}

WindowTestSetting::~WindowTestSetting()
{
    std::filesystem::remove_all(folder);
}
