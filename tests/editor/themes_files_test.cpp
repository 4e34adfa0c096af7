// Saving a theme to a file and loading it back; what a rejected file or a failed save leaves
// alone.
#include "FileFaults.hpp"
#include "TempFolder.hpp"
#include "ThemeFileDialogs.hpp"
#include "ThemeFiles.hpp"
#include "Watchdog.hpp"

#include "Json.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every colour of a theme, the three that files do not carry included.
std::string Snapshot(const Theme& theme)
{
    // The export's own JSON text comes first, and the three extra colours follow, each written as
    // a ThemeExport::color. A change in any of them therefore changes the string.
    std::string text = json::Write(ThemeExport(theme));
    for (const DGL::Color* c : {&theme.headerBackground, &theme.shaperFrame, &theme.shadow})
        text += json::Write(ThemeExport::color{c->red, c->green, c->blue, c->alpha});
    return text;
}

// Values such as 1/3 and 0.123456 need many significant digits to come back as the same float, and
// the memcmp in the round-trip test depends on that.
Theme EditedTheme()
{
    Theme theme;
    theme.font = DGL::Color(0.1f, 0.2f, 0.3f, 0.4f);
    theme.background = DGL::Color(1.0f / 3.0f, 0.7f, 0.0f, 1.0f);
    theme.knob = DGL::Color(0.123456f, 0.5f, 0.25f, 0.75f);
    return theme;
}

// The path member is declared after folder, so it is built from folder.path only once the folder
// exists.
class ThemeFile : public testing::Test {
protected:
    TempFolder folder;
    const std::string path = (folder.path / "theme.json").string();
};

}  // namespace

TEST_F(ThemeFile, SavedThemeLoadsBackBitForBit)
{
    WriteFile(path, std::string(5000, 'x'));  // an older, longer file is replaced whole
    const Theme edited = EditedTheme();
    SaveThemeFile(path.c_str(), edited);
    // The file must equal the serialised export exactly: nothing is left of the 5000 bytes before
    // it, and it has no final newline.
    const std::string written = ReadFile(path);
    EXPECT_EQ(written, json::Write(ThemeExport(edited)));
    EXPECT_NE(written.back(), '\n');

    // The snapshot of the untouched default theme is taken first, so the last check shows that the
    // load really changed it.
    Theme loaded;
    const std::string before = Snapshot(loaded);
    const auto sent = LoadThemeFile(path.c_str(), loaded);
    ASSERT_TRUE(sent);
    EXPECT_EQ(*sent, written);
    // memcmp over the two exports compares every float bit for bit, which a tolerance such as
    // EXPECT_FLOAT_EQ's would not.
    const ThemeExport a(loaded), b(edited);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    // EditedTheme leaves the three colours files do not carry at Theme's defaults, and loading
    // must not change them in loaded either, so the full snapshots match.
    EXPECT_EQ(Snapshot(loaded), Snapshot(edited));
    EXPECT_NE(Snapshot(loaded), before);
}

TEST_F(ThemeFile, TextIsSentExactlyAsRead)
{
    // Leading and trailing newlines, a CRLF, spacing around colons and the order a-before-r in
    // font all differ from what SaveThemeFile writes, yet the returned text must equal this string
    // byte for byte.
    const std::string pretty = "\n{\r\n  \"font\" : { \"a\": 0.5, \"r\": 0, \"g\": 1, \"b\": 2 },\n"
                               "  \"background\": {\"r\": -1, \"g\": 0.25, \"b\": 0.5, \"a\": 1}\n}\n\n";
    WriteFile(path, pretty);
    Theme theme = EditedTheme();
    const auto sent = LoadThemeFile(path.c_str(), theme);
    ASSERT_TRUE(sent);
    EXPECT_EQ(*sent, pretty);
    // Out-of-range channels are clamped to 0..1: font b 2 becomes 1.0 at rgba[2], and background r
    // -1 becomes 0.0. rgba[0] is red, as the r key shows.
    EXPECT_EQ(theme.font.rgba[0], 0.0f);
    EXPECT_EQ(theme.font.rgba[2], 1.0f) << "clamped";
    EXPECT_EQ(theme.font.alpha, 0.5f);
    EXPECT_EQ(theme.background.red, 0.0f) << "clamped";
    EXPECT_EQ(theme.background.green, 0.25f);
}

// The loaded text is what the project keeps, so a colour it lacks must not depend on what
// the editor showed before: shown, saved and reopened are one palette.
TEST_F(ThemeFile, TextLackingAnEditedColourGivesThePaletteAReopenedEditorShows)
{
    // background names only g, and knob is absent. Both therefore take a default Theme's values
    // rather than the edited ones already in shown.
    const std::string text = R"({"font":{"r":0.5,"g":0.5,"b":0.5,"a":1},"background":{"g":0.25}})";
    WriteFile(path, text);
    Theme shown = EditedTheme();
    const auto sent = LoadThemeFile(path.c_str(), shown);
    ASSERT_TRUE(sent);

    // The expected theme is a default Theme plus only what the text names: font, and background's
    // green.
    Theme expected;
    expected.font = DGL::Color(0.5f, 0.5f, 0.5f, 1.0f);
    expected.background.green = 0.25f;
    EXPECT_EQ(Snapshot(shown), Snapshot(expected));

    Theme reopened;  // a new editor, given the project's "theme" state
    // ApplyThemeText takes the text itself. Given a default Theme, it must yield the same palette
    // the file load gave.
    ASSERT_TRUE(ApplyThemeText(*sent, reopened));
    EXPECT_EQ(Snapshot(reopened), Snapshot(shown));

    Theme restored = EditedTheme();  // the project restored into an editor with other edits
    ASSERT_TRUE(ApplyThemeText(*sent, restored));
    EXPECT_EQ(Snapshot(restored), Snapshot(shown));

    SaveThemeFile(path.c_str(), shown);  // and saving writes that same palette
    Theme fromSaved = EditedTheme();
    // Reloading the saved file into yet another edited theme must still give the shown palette.
    ASSERT_TRUE(LoadThemeFile(path.c_str(), fromSaved));
    EXPECT_EQ(Snapshot(fromSaved), Snapshot(shown));
}

TEST_F(ThemeFile, RejectedFilesChangeNothing)
{
    struct Case {
        const char* name;
        const char* text;  // null: nothing at the path
    };
    // Each text is rejected at a different point. In the unknown-key case, "Font" differs from
    // font only in case, and the background read before it must not be applied.
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"whitespace", " \n"},
        {"not an object", "[1,2]"},
        {"unknown key after a good one", R"({"background":{"r":0,"g":0,"b":0,"a":1},"Font":{}})"},
        {"unknown channel", R"({"background":{"r":0,"alpha":1}})"},
        {"trailing comma", R"({"background":{"r":0,"g":0,"b":0,"a":1},})"},
        {"null channel", R"({"background":{"r":null}})"},
        {"cut short", R"({"background":{"r":0,"g")"},
        {"byte-order mark", "\xEF\xBB\xBF{}"},
    };
    // One path serves every case: it is rewritten with the case's text, or removed when the text
    // is null.
    for (const Case& c : cases) {
        if (c.text != nullptr)
            WriteFile(path, c.text);
        else
            fs::remove(path);
        // Each case starts from the edited theme and must leave it unchanged as well as returning
        // nullopt.
        Theme theme = EditedTheme();
        const std::string before = Snapshot(theme);
        EXPECT_EQ(LoadThemeFile(path.c_str(), theme), std::nullopt) << c.name;
        EXPECT_EQ(Snapshot(theme), before) << c.name;
    }
}

// A folder path and a null pointer both give nullopt, and neither touches the theme.
TEST_F(ThemeFile, FoldersAndNullPathsAreNoThemes)
{
    Theme theme = EditedTheme();
    const std::string before = Snapshot(theme);
    EXPECT_EQ(LoadThemeFile(folder.path.string().c_str(), theme), std::nullopt);
    EXPECT_EQ(LoadThemeFile(nullptr, theme), std::nullopt);
    EXPECT_EQ(Snapshot(theme), before);
}

TEST_F(ThemeFile, SavingWhereNoFileCanBeMadeIsSilent)
{
    // The parent folder does not exist; the save must neither throw nor create it.
    const fs::path nowhere = folder.path / "no such folder" / "theme.json";
    EXPECT_NO_THROW(SaveThemeFile(nowhere.string().c_str(), Theme()));
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
    // Saving onto the temp folder itself must not throw, and the folder must still be a folder
    // afterwards.
    EXPECT_NO_THROW(SaveThemeFile(folder.path.string().c_str(), Theme()));
    EXPECT_TRUE(fs::is_directory(folder.path));
}

// A theme a user could have saved by hand, 75 bytes.
const std::string kGoodTheme = R"({"subBackground":{"r":1,"g":0,"b":0,"a":1},"font":{"r":0,"g":0,"b":0,"a":1}})";

TEST_F(ThemeFile, FailedSavesLeaveTheOldFileAndNoOther)
{
    const fs::path file = folder.path / "saves" / "theme.json";
    // The target sits in a saves folder and first holds kGoodTheme. Each listed fault is applied
    // around the given save, and the old file must survive with nothing left beside it.
    ExpectFailedSavesChangeNothing({SaveFault::WriteCutShort, SaveFault::FolderAtTheName, SaveFault::LinkToDevFull},
                                   file, kGoodTheme, 64, [&] { SaveThemeFile(file.c_str(), EditedTheme()); });
}

TEST_F(ThemeFile, SavesOntoAFullOrReadOnlyFilesystemLeaveTheOldFile)
{
    // These two faults need private mounts; where WhyNoPrivateMounts gives a reason, the test is
    // skipped with that reason instead of failing.
    if (const auto why = WhyNoPrivateMounts())
        GTEST_SKIP() << *why;
    const fs::path file = folder.path / "saves" / "theme.json";
    ExpectFailedSavesChangeNothing({SaveFault::FullFilesystem, SaveFault::ReadOnlyFolder}, file, kGoodTheme, 0,
                                   [&] { SaveThemeFile(file.c_str(), EditedTheme()); });
}

// The user chose the link's name, so the file behind it takes the theme and keeps its
// permissions; a new file gets those the user's umask gives.
TEST_F(ThemeFile, SavingThroughALinkReplacesTheLinkedFileAndKeepsItsPermissions)
{
    const fs::path linked = folder.path / "themes" / "mine.json";
    const fs::path link = folder.path / "theme.json";
    fs::create_directories(linked.parent_path());
    WriteFile(linked, kGoodTheme);
    // 0640, owner read-write and group read, must still be the linked file's mode after the save.
    fs::permissions(linked, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link target is relative to the link's folder; after the save the link must still exist
    // and hold this same text.
    fs::create_symlink("themes/mine.json", link);

    SaveThemeFile(link.c_str(), EditedTheme());
    const std::string expected = json::Write(ThemeExport(EditedTheme()));
    EXPECT_EQ(ReadFile(linked), expected);
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "themes/mine.json");
    EXPECT_EQ(static_cast<mode_t>(fs::status(linked).permissions()), 0640u);
    // The recursive listing has three entries: the themes folder, mine.json in it, and the link. A
    // fourth would be a file the save left behind.
    EXPECT_EQ(FolderSnapshot(folder.path).size(), 3u) << "a file left beside the saved one";

    // umask can only be read by setting it, so it is set to 0 and the returned value is put
    // straight back.
    const mode_t umaskBits = umask(0);
    umask(umaskBits);
    const fs::path fresh = folder.path / "fresh.json";
    SaveThemeFile(fresh.c_str(), EditedTheme());
    EXPECT_EQ(ReadFile(fresh), expected);
    // A new file gets 0666 less the umask bits; for example, with umask 022 that is 0644.
    EXPECT_EQ(static_cast<mode_t>(fs::status(fresh).permissions()), 0666 & ~umaskBits);
}

// None of these may wait for a writer or read on without end; each is read as unreadable and
// costs no memory. A watchdog ends the program if a load never returns.
TEST_F(ThemeFile, OnlyRegularFilesWithinTheLimitAreLoaded)
{
    // kGoodTheme padded with spaces to kThemeFileLimit + 1 bytes, one past the limit. Its first
    // kThemeFileLimit bytes become the at-limit file at the end.
    const std::string pastLimit = kGoodTheme + std::string(kThemeFileLimit + 1 - kGoodTheme.size(), ' ');
    struct Case {
        const char* name;
        fs::path file;
    };
    const Case cases[] = {
        {"FIFO without a writer in place of the chosen file", folder.path / "swapped.json"},
        {"/dev/zero", "/dev/zero"},
        {"a valid theme followed by spaces past the limit", folder.path / "large.json"},
    };
    // A real theme is written and then replaced by a FIFO of the same name, as if the chosen file
    // had been swapped.
    WriteFile(cases[0].file, kGoodTheme);
    fs::remove(cases[0].file);
    MakeFifo(cases[0].file);
    WriteFile(cases[2].file, pastLimit);

    for (const Case& c : cases) {
        Theme theme = EditedTheme();
        const std::string before = Snapshot(theme);
        // The peak is reset before each load, so the 16 MiB bound (16 << 20) measures this load
        // alone.
        ResetPeakResident();
        const std::size_t peakBefore = PeakResidentBytes();
        {
            // The watchdog lives only for this block, so it guards the load and nothing after it.
            const Watchdog watchdog(std::string("loading a theme from a ") + c.name);
            EXPECT_FALSE(LoadThemeFile(c.file.c_str(), theme).has_value()) << c.name;
        }
        EXPECT_LT(PeakResidentBytes() - peakBefore, std::size_t{16} << 20) << c.name;
        EXPECT_EQ(Snapshot(theme), before) << c.name;
    }

    // Cut to exactly kThemeFileLimit bytes, the good theme plus spaces must still be read.
    const std::string atLimit = pastLimit.substr(0, kThemeFileLimit);
    WriteFile(cases[2].file, atLimit);
    Theme theme;
    const auto sent = LoadThemeFile(cases[2].file.c_str(), theme);
    ASSERT_TRUE(sent) << "a file of just the limit is read";
    EXPECT_EQ(*sent, atLimit);
    // kGoodTheme sets subBackground red to 1, so this shows the theme itself was applied and not
    // just the text returned.
    EXPECT_EQ(theme.subBackground.red, 1.0f);
}

TEST(ThemeFileDialogs, AskForTheRightDialog)
{
    const DISTRHO::FileBrowserOptions save = SaveThemeDialogOptions();
    EXPECT_TRUE(save.saving);
    EXPECT_STREQ(save.defaultName, "theme.json");
    EXPECT_EQ(save.startDir, nullptr);
    EXPECT_STREQ(save.title, "Save Theme");

    const DISTRHO::FileBrowserOptions load = LoadThemeDialogOptions();
    EXPECT_FALSE(load.saving);
    EXPECT_EQ(load.defaultName, nullptr);
    EXPECT_EQ(load.startDir, nullptr);
    EXPECT_STREQ(load.title, "Load Theme");

    // The optional dialog controls keep the kit's defaults.
    const DISTRHO::FileBrowserOptions kit;
    // A default-built FileBrowserOptions gives the values both dialogs must keep for the three
    // buttons.
    for (const DISTRHO::FileBrowserOptions* o : {&save, &load}) {
        EXPECT_EQ(o->buttons.listAllFiles, kit.buttons.listAllFiles);
        EXPECT_EQ(o->buttons.showHidden, kit.buttons.showHidden);
        EXPECT_EQ(o->buttons.showPlaces, kit.buttons.showPlaces);
    }
}
