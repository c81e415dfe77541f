// "engine.sav": what is written reads back, a damaged file gives the
// defaults and says why on the error stream, a missing one gives them
// quietly, and the write replaces the file whole.
#include "records/engine_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/temp_work_dir.h"

namespace {

using engine_settings::EngineChoice;
using engine_settings::EngineSettings;
using engine_settings::readEngineSettings;
using engine_settings::writeEngineSettings;

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

EngineChoice both(const EngineSettings& s) { return EngineChoice::both(s); }

std::string fileText() {
    std::ifstream in("engine.sav");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The choice read from a file holding text, and what was said meanwhile.
EngineChoice readText(const std::string& text, std::string& said) {
    writeText("engine.sav", text);
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&buffer, &size);
    const EngineChoice s = readEngineSettings("engine.sav", err);
    std::fclose(err);
    said.assign(buffer, size);
    std::free(buffer);
    return s;
}

TEST(EngineSettings, WrittenSettingsReadBack) {
    TempWorkDir dir("engine-settings");
    const EngineSettings full1{"full", 1}, full20{"full", 20}, classic7{"classic", 7};
    for (const EngineChoice& s : {both(full1), both(full20), both(classic7),
                                  EngineChoice{{full1, classic7}}, EngineChoice{{classic7, full20}},
                                  EngineChoice{{full20, full1}}}) {
        ASSERT_EQ(writeEngineSettings(s), "");
        std::string said;
        const std::string text = fileText();
        EXPECT_EQ(readText(text, said), s) << text;
        EXPECT_EQ(said, "");
    }
    struct stat st;
    EXPECT_NE(stat("engine.sav.part", &st), 0) << "the temporary file was left";
}

TEST(EngineSettings, MissingFileIsTheDefaultsQuietly) {
    TempWorkDir dir("engine-settings");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&buffer, &size);
    const EngineChoice s = readEngineSettings("engine.sav", err);
    std::fclose(err);
    EXPECT_EQ(size, 0u) << buffer;
    std::free(buffer);
    EXPECT_EQ(s, EngineChoice());
    for (const EngineSettings& side : s.side) {
        EXPECT_EQ(side.style, "classic");
        EXPECT_EQ(side.level, 20);
    }
}

// Both sides alike is written in the two lines a file always had; black's
// lines come only for a choice of its own.
TEST(EngineSettings, BlackLinesOnlyWhereBlackDiffers) {
    TempWorkDir dir("engine-settings");
    ASSERT_EQ(writeEngineSettings(both({"full", 12})), "");
    EXPECT_EQ(fileText(), "style full\nlevel 12\n");
    ASSERT_EQ(writeEngineSettings(EngineChoice{{{"full", 12}, {"classic", 20}}}), "");
    EXPECT_EQ(fileText(), "style full\nlevel 12\nblack-style classic\nblack-level 20\n");
}

TEST(EngineSettings, LenientReading) {
    TempWorkDir dir("engine-settings");
    struct Case {
        const char* text;
        EngineChoice expected;
    } cases[] = {
        // The old form: both sides alike.
        {"style full\nlevel 3\n", both({"full", 3})},
        {"  level\t12 \r\n\nstyle   full\r\n", both({"full", 12})},
        {"style full", both({"full", 20})},  // no newline at the end, no level
        {"colour red\nstyle full\nlevel 5\n", both({"full", 5})},  // a key of a later program
        {"", EngineChoice()},
        // Black's own, in any order; what black does not say is red's.
        {"black-level 4\nblack-style full\nstyle classic\nlevel 9\n",
         EngineChoice{{{"classic", 9}, {"full", 4}}}},
        {"style full\nlevel 7\nblack-level 2\n", EngineChoice{{{"full", 7}, {"full", 2}}}},
        {"black-style full\n", EngineChoice{{{"classic", 20}, {"full", 20}}}},
    };
    for (const Case& c : cases) {
        std::string said;
        EXPECT_EQ(readText(c.text, said), c.expected) << c.text;
        EXPECT_EQ(said, "") << c.text;
    }
}

TEST(EngineSettings, DamagedFileGivesTheDefaultsAndSaysWhy) {
    TempWorkDir dir("engine-settings");
    struct Case {
        std::string text;
        const char* said;  // a part of the message
    } cases[] = {
        {"style fast\nlevel 4\n", "no search style is called \"fast\""},
        {"style full\nlevel 0\n", "line 2: the level \"0\""},
        {"style full\nlevel 21\n", "the level \"21\""},
        {"style full\nlevel -3\n", "the level \"-3\""},
        {"style full\nlevel 99999999999999999999\n", "the level"},
        {"style full\nlevel\n", "\"level\" has no value"},
        {"style full classic\n", "more than one value"},
        {std::string("style full\nlevel 1\0 2\n", 21), "zero byte"},
        {std::string(5000, 'x'), "larger than"},
        {"style full\nlevel 5\nblack-style fast\n", "line 3: no search style is called \"fast\""},
        {"style full\nblack-level 30\n", "line 2: the level \"30\""},
        {"black-level\n", "\"black-level\" has no value"},
    };
    for (const Case& c : cases) {
        std::string said;
        EXPECT_EQ(readText(c.text, said), EngineChoice()) << c.text;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_NE(said.find("engine.sav"), std::string::npos) << said;
        EXPECT_NE(said.find("defaults"), std::string::npos) << said;
    }
}

TEST(EngineSettings, NotARegularFileIsRefused) {
    TempWorkDir dir("engine-settings");
    ASSERT_EQ(mkdir("engine.sav", 0700), 0);
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&buffer, &size);
    EXPECT_EQ(readEngineSettings("engine.sav", err), EngineChoice());
    std::fclose(err);
    EXPECT_NE(std::string(buffer, size).find("not a regular file"), std::string::npos);
    std::free(buffer);
    // Nor can it be replaced; the write says so and leaves it.
    EXPECT_NE(writeEngineSettings(both({"full", 3})), "");
    struct stat st;
    EXPECT_TRUE(stat("engine.sav", &st) == 0 && S_ISDIR(st.st_mode));
}

TEST(EngineSettings, PlayerNames) {
    EXPECT_EQ(engine_settings::playerName({"full", 12}), "Zorvak full 12");
    EXPECT_EQ(engine_settings::playerName({"full", 1}), "Zorvak full 1");
    EXPECT_EQ(engine_settings::playerName({"classic", 20}), "Zorvak classic");
}

}  // namespace
