// Where the settings file lives and what reading and writing it make of its text; what a failed
// write and a file that is no settings file leave alone.
#include "FileFaults.hpp"
#include "Settings.hpp"
#include "TempFolder.hpp"
#include "Watchdog.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets or unsets one variable for the test's life and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, std::optional<std::string> value) : name(variable)
    {
        if (const char* old = std::getenv(name))
            saved = old;
        Set(value);
    }
    ~ScopedEnv() { Set(saved); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    const char* name;
    std::optional<std::string> saved;
};

// A temporary HOME without XDG_CONFIG_HOME, so the settings land in <temp>/.config.
class SettingsFile : public testing::Test {
protected:
    TempFolder home;
    ScopedEnv homeVar{"HOME", home.path.string()};
    ScopedEnv xdgVar{"XDG_CONFIG_HOME", std::nullopt};
    const fs::path folder = home.path / ".config" / "quillmoth" / "skorvel_lite";
    const fs::path file = folder / "config.json";
};

}  // namespace

TEST(ConfigBase, FollowsTheEnvironment)
{
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/x/conf", "/h", "/x/conf"},
        {"/x/conf", std::nullopt, "/x/conf"},
        {"", "/h", "/h/.config"},
        {std::nullopt, "/h", "/h/.config"},
        {std::nullopt, "", ".config"},  // relative to the working folder
        {"", "", ".config"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(GetConfigBase(), c.expected) << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

TEST(ConfigBase, FailsWithoutHomeOrXdg)
{
    for (const std::optional<std::string>& xdgValue : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", xdgValue);
        ScopedEnv home("HOME", std::nullopt);
        try {
            GetConfigBase();
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Could not find config directory");
        }
    }
}

TEST_F(SettingsFile, ConfigFileCreatesTheFolderOnly)
{
    EXPECT_EQ(GetConfigFile(), file);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(GetConfigFile(), file) << "an existing folder is no failure";
}

TEST_F(SettingsFile, ReadingWithoutAFileCreatesTheFolderAndGivesNothing)
{
    EXPECT_EQ(ReadScaleSetting(), std::nullopt);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SettingsFile, ReadsTheIndexFromTheText)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    const Case cases[] = {
        {"3", 3},
        {"5\n", 5},
        {"0", 0},
        {" \t\r\n7", 7},
        {"3 more", 3},
        {"", std::nullopt},
        {"word", 1},
        {"   ", 1},
        {"9", 1},
        {"-1", 1},
        {"99999999999", 1},
        // After a leading zero only the next digit stays, without the sign: a read error, but
        // the value the JSON library leaves.
        {"05", 5},
        {"007", 0},
        {"0007", 0},
        {"001", 0},
        {"00", 0},
        {"020", 2},
        {"-05", 5},
        {"-07", 7},
        {"-00", 0},
        {"5e", 5},
        {"2e-1", 2},
    };
    fs::create_directories(folder);
    for (const Case& c : cases) {
        WriteFile(file, c.text);
        EXPECT_EQ(ReadScaleSetting(), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(SettingsFile, WritesTheBareDigitOverAnyOldText)
{
    fs::create_directories(folder);
    WriteFile(file, "1234567\n");
    for (const std::int32_t index : {3, 7, 0}) {
        WriteScaleSetting(index);
        EXPECT_EQ(ReadFile(file), std::to_string(index));
        EXPECT_EQ(ReadScaleSetting(), index);
    }
}

TEST_F(SettingsFile, WritingCreatesMissingFolders)
{
    ScopedEnv xdg("XDG_CONFIG_HOME", (home.path / "not" / "yet").string());
    WriteScaleSetting(4);
    EXPECT_EQ(ReadFile(home.path / "not" / "yet" / "quillmoth" / "skorvel_lite" / "config.json"), "4");
}

TEST_F(SettingsFile, UnusablePlacesAreAbsorbed)
{
    // A file where a folder must go, then a folder where the file must go.
    WriteFile(home.path / ".config", "in the way");
    EXPECT_EQ(ReadScaleSetting(), std::nullopt);
    EXPECT_NO_THROW(WriteScaleSetting(3));
    EXPECT_EQ(ReadFile(home.path / ".config"), "in the way");

    fs::remove(home.path / ".config");
    fs::create_directories(file);
    EXPECT_EQ(ReadScaleSetting(), std::nullopt);
    EXPECT_NO_THROW(WriteScaleSetting(3));
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(SettingsFile, NoBaseFolderMeansNothingIsReadOrCreated)
{
    ScopedEnv noHome("HOME", std::nullopt);
    EXPECT_EQ(ReadScaleSetting(), std::nullopt);
    EXPECT_NO_THROW(WriteScaleSetting(5));
    EXPECT_TRUE(fs::is_empty(home.path));
}

TEST_F(SettingsFile, FailedWritesLeaveTheOldFileAndNoOther)
{
    // The one-digit text cannot be cut short: its write fails whole.
    ExpectFailedSavesChangeNothing({SaveFault::WriteCutShort, SaveFault::FolderAtTheName, SaveFault::LinkToDevFull},
                                   file, "5", 0, [] { WriteScaleSetting(3); });
}

TEST_F(SettingsFile, WritesOntoAFullOrReadOnlyFilesystemLeaveTheOldFile)
{
    if (const auto why = WhyNoPrivateMounts())
        GTEST_SKIP() << *why;
    ExpectFailedSavesChangeNothing({SaveFault::FullFilesystem, SaveFault::ReadOnlyFolder}, file, "5", 0,
                                   [] { WriteScaleSetting(3); });
}

// None of these may hold the editor's first tick or read on without end; each reads as no
// file and costs no memory. A watchdog ends the program if a read never returns.
TEST_F(SettingsFile, OnlyRegularFilesWithinTheLimitAreRead)
{
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const std::string pastLimit = "3" + std::string(kSettingsFileLimit, ' ');
    const Case cases[] = {
        {"FIFO without a writer", [&] { MakeFifo(file); }},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }},
        {"index followed by spaces past the limit", [&] { WriteFile(file, pastLimit); }},
    };
    fs::create_directories(folder);
    for (const Case& c : cases) {
        fs::remove(file);
        c.make();
        ResetPeakResident();
        const std::size_t peakBefore = PeakResidentBytes();
        {
            const Watchdog watchdog(std::string("reading the settings from a ") + c.name);
            EXPECT_EQ(ReadScaleSetting(), std::nullopt) << c.name;
        }
        EXPECT_LT(PeakResidentBytes() - peakBefore, std::size_t{16} << 20) << c.name;
    }

    fs::remove(file);
    WriteFile(file, pastLimit.substr(0, kSettingsFileLimit));
    EXPECT_EQ(ReadScaleSetting(), 3) << "a file of just the limit is read";
}
