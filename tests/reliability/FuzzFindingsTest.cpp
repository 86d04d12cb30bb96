// Inputs the fuzzers found that once broke the game, kept as they were found.

#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "levels/LevelTemplateData.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::PreferenceStore;

fs::path input(const char* name) { return fs::path(__FILE__).parent_path() / "inputs" / name; }

void expectMovedAsideAndSaving(const fs::path& file) {
    prefs_test::TempDir dir;
    const std::string bytes = prefs_test::readFile(file);
    ASSERT_FALSE(bytes.empty());
    prefs_test::writeFile(dir / "prefs.sqlite", bytes);
    {
        platform::Log log;
        auto store = PreferenceStore::open(dir.path(), log);
        EXPECT_FALSE(store->inMemoryOnly()) << prefs_test::allLines(log);
        ASSERT_EQ(log.lineCount(), 1u) << prefs_test::allLines(log);
        EXPECT_NE(log.recentLines().front().find("damaged"), std::string::npos) << prefs_test::allLines(log);
        store->setInt("GoldPlayer", 5);
    }
    int movedAside = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) {
            ++movedAside;
            EXPECT_EQ(prefs_test::readFile(entry.path()), bytes) << "the damaged file is kept byte for byte";
        }
    EXPECT_EQ(movedAside, 1);
    platform::Log log;
    EXPECT_EQ(PreferenceStore::open(dir.path(), log)->getInt("GoldPlayer"), 5);
    EXPECT_EQ(log.lineCount(), 0u) << prefs_test::allLines(log);
}

// Stores that SQLite opened but would not read, or would read and not write, whatever the
// file's modes: every launch after them ran in memory only and saved nothing, for good.
TEST(FuzzFindings, AStoreSqliteCannotWriteIsMovedAsideAndTheNextLaunchSaves) {
    for (const char* name : {"prefs-unsupported-format.sqlite", "prefs-header-read-only.sqlite"}) {
        SCOPED_TRACE(name);
        expectMovedAsideAndSaving(input(name));
    }
}

// The schema row of the prefs table said "taBle", not "table": the store missed its own table,
// started every launch on defaults and went on saving into the table it could not see.
TEST(FuzzFindings, AStoreWhoseSchemaRowIsOddStillLoadsItsValues) {
    prefs_test::TempDir dir;
    prefs_test::writeFile(dir / "prefs.sqlite", prefs_test::readFile(input("prefs-schema-row-type-changed.sqlite")));
    {
        platform::Log log;
        auto store = PreferenceStore::open(dir.path(), log);
        EXPECT_EQ(log.lineCount(), 0u) << prefs_test::allLines(log);
        EXPECT_EQ(store->getInt("sensiviteP"), 120);
        EXPECT_FLOAT_EQ(store->getFloat("sensviit~Player"), 0.8f);
        store->setInt("GoldPlayer", 9);
    }
    platform::Log log;
    EXPECT_EQ(PreferenceStore::open(dir.path(), log)->getInt("GoldPlayer"), 9);
}

// A number too large for a double threw past the loader's error handling and ended the game.
TEST(FuzzFindings, ALevelWithANumberTooLargeIsAnErrorNamingTheFile) {
    const std::string text = prefs_test::readFile(input("level-number-too-large.json"));
    ASSERT_FALSE(text.empty());
    const auto parsed = parseLevelTemplate(text, "Level/Level4.json");
    const auto* error = std::get_if<LevelError>(&parsed);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->message.starts_with("Level/Level4.json: not valid JSON")) << error->message;
}

}  // namespace
