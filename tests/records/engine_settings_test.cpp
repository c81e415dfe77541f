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

using engine_settings::EngineSettings;
using engine_settings::readEngineSettings;
using engine_settings::writeEngineSettings;

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The settings read from a file holding text, and what was said meanwhile.
EngineSettings readText(const std::string& text, std::string& said) {
    writeText("engine.sav", text);
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&buffer, &size);
    const EngineSettings s = readEngineSettings("engine.sav", err);
    std::fclose(err);
    said.assign(buffer, size);
    std::free(buffer);
    return s;
}

TEST(EngineSettings, WrittenSettingsReadBack) {
    TempWorkDir dir("engine-settings");
    for (const EngineSettings& s : {EngineSettings{"full", 1}, EngineSettings{"full", 20},
                                    EngineSettings{"classic", 7}}) {
        ASSERT_EQ(writeEngineSettings(s), "");
        std::string said;
        std::ifstream in("engine.sav");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    const EngineSettings s = readEngineSettings("engine.sav", err);
    std::fclose(err);
    EXPECT_EQ(size, 0u) << buffer;
    std::free(buffer);
    EXPECT_EQ(s, EngineSettings());
    EXPECT_EQ(s.style, "classic");
    EXPECT_EQ(s.level, 20);
}

TEST(EngineSettings, LenientReading) {
    TempWorkDir dir("engine-settings");
    struct Case {
        const char* text;
        EngineSettings expected;
    } cases[] = {
        {"style full\nlevel 3\n", {"full", 3}},
        {"  level\t12 \r\n\nstyle   full\r\n", {"full", 12}},
        {"style full", {"full", 20}},               // no newline at the end, no level
        {"colour red\nstyle full\nlevel 5\n", {"full", 5}},  // a key of a later program
        {"", {"classic", 20}},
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
    };
    for (const Case& c : cases) {
        std::string said;
        EXPECT_EQ(readText(c.text, said), EngineSettings()) << c.text;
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
    EXPECT_EQ(readEngineSettings("engine.sav", err), EngineSettings());
    std::fclose(err);
    EXPECT_NE(std::string(buffer, size).find("not a regular file"), std::string::npos);
    std::free(buffer);
    // Nor can it be replaced; the write says so and leaves it.
    EXPECT_NE(writeEngineSettings({"full", 3}), "");
    struct stat st;
    EXPECT_TRUE(stat("engine.sav", &st) == 0 && S_ISDIR(st.st_mode));
}

}  // namespace
