// The window program's command line: which folder it works in and which
// game it opens, and making and entering that folder.
#include "app/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_work_dir.h"

namespace {

using Action = StartOptions::Action;

StartOptions parse(std::vector<const char*> args, const char* xdg = nullptr,
                   const char* home = "/home/mei") {
    args.insert(args.begin(), "zorvak");
    return parse_start_options(static_cast<int>(args.size()), args.data(), "/home/mei/games", xdg,
                               home);
}

std::string cwd() {
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? here : "";
}

struct Accepted {
    std::vector<const char*> args;
    const char* xdg;
    std::string work_dir;
    std::string game_file;
};

TEST(StartOptions, ChoosesTheFolderAndTheGameFromWhereItStarted) {
    const Accepted table[] = {
        {{}, nullptr, "", ""},
        {{"opening.pgn"}, nullptr, "", "/home/mei/games/opening.pgn"},
        {{"/srv/a.icc"}, nullptr, "", "/srv/a.icc"},
        {{"--dir", "club"}, nullptr, "/home/mei/games/club", ""},
        {{"--dir", "/srv/club", "../x.icc"}, nullptr, "/srv/club", "/home/mei/games/../x.icc"},
        {{"--dir=club", "x.pgn"}, nullptr, "/home/mei/games/club", "/home/mei/games/x.pgn"},
        {{"--user-dir"}, nullptr, "/home/mei/.local/share/zorvak", ""},
        {{"--user-dir", "x.pgn"}, "/data/mei", "/data/mei/zorvak", "/home/mei/games/x.pgn"},
        // A relative XDG_DATA_HOME is not a folder the user named.
        {{"--user-dir"}, "data", "/home/mei/.local/share/zorvak", ""},
        {{"--", "--odd name.pgn"}, nullptr, "", "/home/mei/games/--odd name.pgn"},
        {{"-"}, nullptr, "", "/home/mei/games/-"},
    };
    for (const Accepted& row : table) {
        const StartOptions o = parse(row.args, row.xdg);
        const std::string line = row.args.empty() ? "(none)" : row.args[0];
        EXPECT_EQ(o.action, Action::Run) << line << ": " << o.error;
        EXPECT_EQ(o.work_dir, row.work_dir) << line;
        EXPECT_EQ(o.game_file, row.game_file) << line;
    }
}

TEST(StartOptions, RefusesALineItCannotUseAndSaysWhy) {
    const struct {
        std::vector<const char*> args;
        const char* home;
        const char* why;
    } table[] = {
        {{"--dir"}, "/home/mei", "--dir needs a folder"},
        {{"--dir="}, "/home/mei", "--dir needs a folder"},
        {{"a.pgn", "b.pgn"}, "/home/mei", "only one game can be opened: b.pgn"},
        {{"--dir", "x", "--user-dir"}, "/home/mei", "choose the folder once"},
        {{"--fullscreen"}, "/home/mei", "unknown option --fullscreen"},
        {{"--user-dir"}, nullptr, "neither XDG_DATA_HOME nor HOME"},
    };
    for (const auto& row : table) {
        const StartOptions o = parse(row.args, nullptr, row.home);
        EXPECT_EQ(o.action, Action::Refuse) << row.args.back();
        EXPECT_NE(o.error.find(row.why), std::string::npos) << o.error;
        EXPECT_TRUE(o.work_dir.empty() && o.game_file.empty()) << row.args.back();
    }
}

TEST(StartOptions, VersionAndHelpStopBeforeTheRestIsRead) {
    EXPECT_EQ(parse({"--version", "--bogus"}).action, Action::ShowVersion);
    EXPECT_EQ(parse({"x.pgn", "--help"}).action, Action::ShowHelp);
    EXPECT_EQ(parse({"-h"}).action, Action::ShowHelp);
}

TEST(WorkFolder, IsMadeWithItsParentsAndEntered) {
    TempWorkDir tmp("options");
    const std::string start = cwd();
    const std::string dir = tmp.path() + "/share/zorvak";
    std::string error;
    ASSERT_TRUE(enter_work_dir(dir, error)) << error;
    EXPECT_EQ(cwd(), dir);
    // An existing folder is entered as it is, its files kept.
    std::ofstream(dir + "/open.data") << "kept";
    ASSERT_EQ(chdir(start.c_str()), 0);
    ASSERT_TRUE(enter_work_dir(dir + "/", error)) << error;
    EXPECT_EQ(cwd(), dir);
    std::ifstream kept(dir + "/open.data");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
}

TEST(WorkFolder, AFileInTheWayIsReportedAndNothingMoves) {
    TempWorkDir tmp("options");
    const std::string start = cwd();
    std::ofstream(tmp.path() + "/games") << "a file, not a folder";
    std::string error;
    EXPECT_FALSE(enter_work_dir(tmp.path() + "/games", error));
    EXPECT_EQ(error, tmp.path() + "/games is not a folder");
    EXPECT_FALSE(enter_work_dir(tmp.path() + "/games/inner", error));
    EXPECT_EQ(error, tmp.path() + "/games is not a folder");
    EXPECT_EQ(cwd(), start);
}

}  // namespace
