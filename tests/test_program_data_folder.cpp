/*
 * Checks the order in which choose_data_folder tries places for the game's data, with made-up sets
 * of existing paths passed in through a callback; the last test asks the platform for the real
 * executable's folder.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/platform/folders.h"
#include "program/data_folder.h"

namespace {

struct folder_case {
    const char* name;
    std::set<std::string> present;  // paths that exist
    std::string chosen;
};

}  // namespace

TEST(ProgramDataFolder, PrefersTheExecutablesFolderThenTheInstalledShareThenWhereItRuns)
{
    const folder_case cases[] = {
        {"media beside the program", {"/opt/t/bin/media", "/opt/t/share/torlune/media"}, "/opt/t/bin"},
        {"only the glyph sheet beside it", {"/opt/t/bin/fonts.jpg"}, "/opt/t/bin"},
        {"installed tree", {"/opt/t/bin/../share/torlune/media"}, "/opt/t/bin/../share/torlune"},
        {"Debian's games tree", {"/opt/t/bin/../share/games/torlune/media"}, "/opt/t/bin/../share/games/torlune"},
        {"both trees: the plain one first",
         {"/opt/t/bin/../share/torlune/media", "/opt/t/bin/../share/games/torlune/media"},
         "/opt/t/bin/../share/torlune"},
        {"share without media", {"/opt/t/bin/../share/torlune/fonts.jpg"}, "/home/me/play"},
        {"nothing anywhere", {}, "/home/me/play"},
    };
    for (const folder_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Paths are matched as plain text, so the ".." in a candidate must reach the callback
        // unresolved, spelled as in the table above.
        auto exists = [&](const std::filesystem::path& p) { return c.present.count(p.string()) > 0; };
        EXPECT_EQ(choose_data_folder("/opt/t/bin", "/home/me/play", exists).string(), c.chosen);
    }
}

TEST(ProgramDataFolder, UnknownExecutableFolderKeepsTheWorkingFolder)
{
    // Every path is said to exist, so only the empty executable folder can make the choice fall to
    // the working folder.
    auto everything = [](const std::filesystem::path&) { return true; };
    EXPECT_EQ(choose_data_folder("", "/home/me/play", everything).string(), "/home/me/play");
}

TEST(ProgramDataFolder, TheRunningExecutableHasAFolder)
{
    std::filesystem::path folder = kit::executable_folder();
    EXPECT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}
