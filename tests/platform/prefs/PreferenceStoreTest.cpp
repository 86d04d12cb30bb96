/*
 * Exercises PreferenceStore through its setters and getters, then checks the result against a
 * reopened store, the raw rows or the bytes on disk. A typical test writes inside a block so that
 * the store closes at its end, then opens the same directory again and reads back what reached the
 * file. The Log passed to open is part of the result: a healthy store must add no lines, while
 * damage and failed writes must add an exact number. RawConnection reaches the same file past the
 * store, to plant bad rows, hold a lock or read what is really stored.
 */
#include "platform/prefs/PreferenceStore.h"

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <thread>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include "PrefsTestSupport.h"
#include "platform/core/Log.h"

namespace {

using platform::Log;
using platform::PreferenceStore;
using prefs_test::allLines;
using prefs_test::readFile;
using prefs_test::TempDir;
using prefs_test::writeFile;
namespace fs = std::filesystem;

// NaN compares unequal even to itself, so a plain == would fail the NaN case although the store
// returned the right value.
bool sameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// A second connection to the store file, as another copy of the game (or a tool) would have.
class RawConnection {
public:
    // Opened without the create flag, so a wrong path fails here instead of leaving a new empty
    // database. The file must therefore exist already, which means a store has to be opened first.
    explicit RawConnection(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file;
    }
    ~RawConnection() { sqlite3_close(db_); }
    // ASSERT_EQ returns from the function it stands in, so this has to return void, and a failing
    // statement ends exec but not the test that called it.
    void exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    // The stored integer of a key, or nullopt when the row is missing.
    std::optional<long long> storedInt(std::string_view key) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "SELECT int_value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        // The length is passed because a string_view need not end in a NUL, and SQLITE_TRANSIENT
        // makes SQLite take its own copy of the key.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<long long> out;
        // A row whose int_value is NULL, such as that of a float key, comes back as 0 and not as
        // nullopt, since SQLite converts NULL to 0 here.
        if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        // Also ends the read that the statement began, so outside an explicit transaction this
        // connection holds no lock that could block the store's next write.
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// --- values and types ---------------------------------------------------------------

struct Write {
    const char* key;
    std::variant<int, float> value;
};

// The type held by the variant picks the setter, so 3.0f goes through setFloat even though it is a
// whole number. Writes run in list order, which the cases that write one key twice depend on.
void apply(PreferenceStore& store, const std::vector<Write>& writes) {
    for (const Write& w : writes) {
        if (const int* i = std::get_if<int>(&w.value)) {
            store.setInt(w.key, *i);
        } else {
            store.setFloat(w.key, std::get<float>(w.value));
        }
    }
}

// Each case runs on an in-memory store and on one that is closed and reopened, and both getters
// are asked for the same key. A key has one type at a time: after x is written as 2.5f and then as
// 3, getInt gives 3 and getFloat gives 0.
TEST(PreferenceStore, IntAndFloatKeysAreSeparateAndMissingKeysReadZero) {
    struct Case {
        const char* name;
        std::vector<Write> writes;
        const char* key;
        int wantInt;
        float wantFloat;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"missing key", {}, "gold", 0, 0.0f},
        {"int", {{"gold", 42}}, "gold", 42, 0.0f},
        {"float", {{"volume", 0.75f}}, "volume", 0, 0.75f},
        {"float that is a whole number stays a float", {{"scale", 3.0f}}, "scale", 0, 3.0f},
        {"int zero is not missing as a float", {{"level", 0}}, "level", 0, 0.0f},
        {"last write wins", {{"gold", 1}, {"gold", 2}}, "gold", 2, 0.0f},
        {"float replaces int", {{"x", -7}, {"x", 2.5f}}, "x", 0, 2.5f},
        {"int replaces float", {{"x", 2.5f}, {"x", 3}}, "x", 3, 0.0f},
        {"other key untouched", {{"gold", 5}}, "Gold", 0, 0.0f},
        {"int min", {{"k", INT_MIN}}, "k", INT_MIN, 0.0f},
        {"int max", {{"k", INT_MAX}}, "k", INT_MAX, 0.0f},
        {"float exact bits", {{"k", 0.1f}}, "k", 0, 0.1f},
        {"float max", {{"k", std::numeric_limits<float>::max()}}, "k", 0, std::numeric_limits<float>::max()},
        {"float lowest", {{"k", std::numeric_limits<float>::lowest()}}, "k", 0, std::numeric_limits<float>::lowest()},
        {"float denormal",
         {{"k", std::numeric_limits<float>::denorm_min()}},
         "k",
         0,
         std::numeric_limits<float>::denorm_min()},
        {"float infinity", {{"k", -inf}}, "k", 0, -inf},
        {"float NaN", {{"k", nan}}, "k", 0, nan},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto store = PreferenceStore::inMemory();
            apply(*store, c.writes);
            EXPECT_EQ(store->getInt(c.key), c.wantInt);
            EXPECT_PRED2(sameFloat, store->getFloat(c.key), c.wantFloat);
        }
        TempDir dir;
        Log log;
        {
            // The block closes this store before the next open, so the values checked below come
            // from the file and not from memory. Both opens share one log, so the line count at
            // the end covers them both.
            auto store = PreferenceStore::open(dir.path(), log);
            ASSERT_FALSE(store->inMemoryOnly()) << allLines(log);
            apply(*store, c.writes);
        }
        auto reopened = PreferenceStore::open(dir.path(), log);
        EXPECT_EQ(reopened->getInt(c.key), c.wantInt) << "after reopen";
        EXPECT_PRED2(sameFloat, reopened->getFloat(c.key), c.wantFloat) << "after reopen";
        EXPECT_EQ(log.lineCount(), 0u) << allLines(log);
    }
}

TEST(PreferenceStore, KeysAreStoredVerbatimWhateverTheyHold) {
    const std::vector<std::string> keys = {
        "'; DROP TABLE prefs; --",
        "\"); DELETE FROM prefs; --",
        "a\"b",
        "a'b",
        "a''b",
        "?1",
        ":key",
        "@key",
        "$key",
        "%s%n%d",
        "back\\slash",
        "tab\tnew\nline\r",
        "",
        " ",
        "gold ",
        "Gold",
        "gold",
        "ключ",
        "日本語のキー",
        "emoji 🐸",
        std::string(2000, 'k'),
    };
    TempDir dir;
    Log log;
    {
        auto store = PreferenceStore::open(dir.path(), log);
        ASSERT_FALSE(store->inMemoryOnly()) << allLines(log);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // An empty key may come as a default string_view, whose data pointer is null.
            const std::string_view key = keys[i].empty() ? std::string_view() : std::string_view(keys[i]);
            // Each key gets a non-zero value of its own, so a missing or mixed-up row shows. The
            // three look-alikes differ too: "gold " at index 14 holds the int 15, "Gold" at 15 the
            // float 15.5, and "gold" at 16 the int 17.
            if (i % 2 == 0) {
                store->setInt(key, static_cast<int>(i) + 1);
            } else {
                store->setFloat(key, static_cast<float>(i) + 0.5f);
            }
        }
    }
    auto store = PreferenceStore::open(dir.path(), log);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        // The empty key is read through an empty std::string, whose data pointer is not null,
        // though it was written through a null one. Both must reach the same row, which holds 13
        // for index 12.
        if (i % 2 == 0) {
            EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 1);
        } else {
            EXPECT_EQ(store->getFloat(keys[i]), static_cast<float>(i) + 0.5f);
        }
    }
    // This key was not written. Trimming white space would turn it into "gold" and return 17.
    EXPECT_EQ(store->getInt("gold\n"), 0);
    EXPECT_EQ(log.lineCount(), 0u) << allLines(log);
}

// --- damaged files ------------------------------------------------------------------

std::string randomBytes(std::size_t n, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, so a case gets the same bytes on
    // each run and a failure can be repeated.
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

std::string stampAt(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    // The text takes 15 characters and a NUL: eight digits for the date, a dash and six for the
    // time. It is in local time, as the names it has to collide with are expected to be.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A real store whose second page (part of the table's b-tree) is overwritten.
void writeStoreWithCorruptPage(const fs::path& dir) {
    {
        Log log;
        auto store = PreferenceStore::open(dir, log);
        // Enough rows to spread the table over several pages, so that the page overwritten below
        // belongs to it.
        for (int i = 0; i < 400; ++i)
            store->setInt("key-" + std::to_string(i), i);
        store->setInt("gold", 99);
    }
    std::string bytes = readFile(dir / "prefs.sqlite");
    // Guards the loop below, which writes bytes 4112 to 8191 without checking the size. It also
    // shows that the rows are in the main file by the time the store has closed.
    ASSERT_GT(bytes.size(), 3u * 4096);
    // The first page, with the database header and the schema, stays whole, so the file still
    // looks like a database and the damage lies in the table's own pages.
    for (std::size_t i = 4096 + 16; i < 2 * 4096; ++i)
        bytes[i] = static_cast<char>(0x5a);
    writeFile(dir / "prefs.sqlite", bytes);
}

// The result is a sound SQLite file, so an integrity check alone would accept it. What gives it
// away is the table, which has the expected name but other columns.
void writeForeignDatabase(const fs::path& dir) {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "prefs.sqlite").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, colour TEXT); INSERT INTO prefs VALUES ('gold', 'red')", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

TEST(PreferenceStore, DamagedFileIsMovedAsideAndTheGameStartsOnDefaults) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> damage;
        bool earlierDamagedCopies = false;  // names for this second already taken
    };
    const std::vector<Case> cases = {
        {"random bytes", [](const fs::path& d) { writeFile(d / "prefs.sqlite", randomBytes(4096, 1)); }},
        {"short text", [](const fs::path& d) { writeFile(d / "prefs.sqlite", "my save\n"); }},
        {"database header then garbage",
         [](const fs::path& d) {
             // The length of 16 keeps the NUL that ends the SQLite header string; building the
             // string from the literal alone would stop before it.
             writeFile(d / "prefs.sqlite", std::string("SQLite format 3\0", 16) + randomBytes(8000, 2));
         }},
        {"corrupt page", writeStoreWithCorruptPage},
        {"someone else's prefs table", writeForeignDatabase},
        {"garbage with a WAL and shared memory beside it",
         [](const fs::path& d) {
             writeFile(d / "prefs.sqlite", randomBytes(5000, 3));
             writeFile(d / "prefs.sqlite-wal", randomBytes(700, 4));
             writeFile(d / "prefs.sqlite-shm", randomBytes(300, 5));
         }},
        {"earlier damaged copies from the same second",
         [](const fs::path& d) { writeFile(d / "prefs.sqlite", randomBytes(4096, 6)); }, true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.damage(dir.path());
        std::map<std::string, std::string> before;  // file name -> bytes, for everything in the dir
        if (c.earlierDamagedCopies) {
            const std::time_t now = std::time(nullptr);
            // Takes the names of four seconds, from one before now to two after, so the clock may
            // tick before open runs and the plain name is still in use. The store then has to add
            // a number to its own copy, which the pattern further down demands.
            for (std::time_t t = now - 1; t <= now + 2; ++t)
                writeFile(dir / ("prefs.sqlite.damaged-" + stampAt(t)), "an older damaged copy");
        }
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename() != "prefs.lock")  // the data dir's lock holds no data
                before[entry.path().filename().string()] = readFile(entry.path());

        Log log;
        {
            auto store = PreferenceStore::open(dir.path(), log);
            ASSERT_FALSE(store->inMemoryOnly()) << allLines(log);
            // The corrupt-page case stored 99 under this key before the damage, so a 0 here shows
            // that nothing was carried over from the old file.
            EXPECT_EQ(store->getInt("gold"), 0);
            ASSERT_EQ(log.lineCount(), 1u) << allLines(log);
            store->setInt("gold", 7);
        }
        const std::string line = log.recentLines().at(0);
        EXPECT_NE(line.find("damaged"), std::string::npos) << line;

        // Every file that was there is still there, byte for byte, either under its own
        // name (earlier copies) or under the new damaged name (the store and its companions).
        const std::regex movedName(c.earlierDamagedCopies ? R"(prefs\.sqlite\.damaged-\d{8}-\d{6}-\d+)"
                                                          : R"(prefs\.sqlite\.damaged-\d{8}-\d{6})");
        std::string moved;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            // regex_match must fit the whole name, so a moved companion ending in -wal or -shm is
            // passed over and moved gets the name of the main file. Where older copies were
            // planted, their names lack the number and do not fit either.
            if (std::regex_match(name, movedName)) moved = name;
        }
        ASSERT_FALSE(moved.empty()) << "no moved copy; log: " << line;
        EXPECT_NE(line.find(moved), std::string::npos) << "the log line names the moved copy: " << line;
        for (const auto& [name, bytes] : before) {
            // Companions keep their ending behind the new name: prefs.sqlite-wal is looked for at
            // moved plus "-wal", and prefs.sqlite itself adds nothing. Older copies must still be
            // under their own names, so overwriting one would fail here.
            const std::string nowAt = name.starts_with("prefs.sqlite.damaged-")
                                          ? name
                                          : moved + name.substr(std::string("prefs.sqlite").size());
            EXPECT_EQ(readFile(dir / nowAt), bytes) << name << " should be kept as " << nowAt;
        }

        // The fresh store is healthy: it keeps what was written and reopens silently.
        Log again;
        // Uses a new log, because the first one already holds the line about the damage.
        auto reopened = PreferenceStore::open(dir.path(), again);
        EXPECT_EQ(reopened->getInt("gold"), 7);
        EXPECT_EQ(again.lineCount(), 0u) << allLines(again);
    }
}

TEST(PreferenceStore, EmptyFileIsANewStoreNotADamagedOne) {
    TempDir dir;
    // SQLite takes a file of zero length for a new, empty database, unlike the few bytes of text
    // in the damaged cases, so nothing may be moved aside or logged.
    writeFile(dir / "prefs.sqlite", "");
    Log log;
    {
        auto store = PreferenceStore::open(dir.path(), log);
        EXPECT_FALSE(store->inMemoryOnly());
        store->setInt("gold", 3);
    }
    EXPECT_EQ(PreferenceStore::open(dir.path(), log)->getInt("gold"), 3);
    EXPECT_EQ(log.lineCount(), 0u) << allLines(log);
}

// --- a data dir that cannot be written ---------------------------------------------

TEST(PreferenceStore, UnwritableDataDirGivesOneErrorAndAWorkingStoreInMemory) {
    struct Case {
        const char* name;
        std::function<fs::path(const TempDir&)> arrange;  // returns the data dir to open
    };
    // The obstacles are files and directories in the wrong place, not permission bits, so the
    // cases also fail to open when the tests run as root, which ignores file modes.
    const std::vector<Case> cases = {
        {"dir under a regular file",
         [](const TempDir& t) {
             writeFile(t / "file", "x");
             return t / "file" / "grubble";
         }},
        {"dir is a regular file",
         [](const TempDir& t) {
             writeFile(t / "grubble", "x");
             return t / "grubble";
         }},
        {"store file is a directory",
         [](const TempDir& t) {
             fs::create_directories(t / "grubble" / "prefs.sqlite");
             return t / "grubble";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const fs::path dir = c.arrange(tmp);
        Log log;
        auto store = PreferenceStore::open(dir, log);
        ASSERT_TRUE(store->inMemoryOnly());
        // An in-memory store has no file behind it, so callers can't use this path to find one.
        EXPECT_TRUE(store->file().empty());
        ASSERT_EQ(log.lineCount(), 1u) << allLines(log);
        const std::string line = log.recentLines().at(0);
        EXPECT_TRUE(line.starts_with("error: ")) << line;
        EXPECT_NE(line.find(dir.string()), std::string::npos) << line;

        store->setInt("gold", 12);
        store->setFloat("volume", 0.5f);
        EXPECT_EQ(store->getInt("gold"), 12);
        EXPECT_EQ(store->getFloat("volume"), 0.5f);
        // The count still includes the error from open, so 1 means that the two writes added
        // nothing.
        EXPECT_EQ(log.lineCount(), 1u) << "writes in memory log nothing: " << allLines(log);
    }
}

// A value stored as something its key does not hold (edited by hand, written by another
// program) is damage to that key alone: it reads as missing, one line names it, and every
// other key keeps its value. Nothing is narrowed: 4294967396 gold is not 100 gold.
TEST(PreferenceStore, AStoredValueOfTheWrongKindReadsAsMissingForThatKeyAlone) {
    TempDir dir;
    {
        Log log;
        auto store = PreferenceStore::open(dir.path(), log);
        store->setInt("LevelPlayer", 7);
        store->setFloat("sensivitePlayer", 2.5f);
    }
    {
        RawConnection raw(dir / "prefs.sqlite");
        // The first two values lie outside the range of int: 4294967396 is 2^32 + 100 and would
        // narrow to 100, and -2147483649 is one below INT_MIN. The next three have the wrong kind
        // of value for their type, and the last is exactly INT_MAX, which must be accepted.
        raw.exec("INSERT INTO prefs VALUES ('GoldPlayer', 'int', 4294967396, NULL),"
                 " ('LevelGame', 'int', -2147483649, NULL), ('settingSound', 'int', 1.5, NULL),"
                 " ('settingMusic', 'int', 'on', NULL), ('volume', 'float', NULL, 'loud'),"
                 " ('idItemShopPlayer', 'int', 2147483647, NULL)");
    }
    Log log;
    auto store = PreferenceStore::open(dir.path(), log);
    EXPECT_FALSE(store->inMemoryOnly());
    for (const char* key : {"GoldPlayer", "LevelGame", "settingSound", "settingMusic"}) {
        EXPECT_EQ(store->getInt(key), 0) << key;
        // The quotes are part of the search, so the line has to name this exact key and not a
        // longer one that contains it.
        EXPECT_NE(allLines(log).find(std::string("\"") + key + "\""), std::string::npos) << allLines(log);
    }
    EXPECT_EQ(store->getFloat("volume"), 0.0f);
    EXPECT_EQ(log.lineCount(), 5u) << "one line per damaged key: " << allLines(log);
    EXPECT_EQ(store->getInt("LevelPlayer"), 7);
    EXPECT_EQ(store->getFloat("sensivitePlayer"), 2.5f);
    EXPECT_EQ(store->getInt("idItemShopPlayer"), 2147483647) << "the 32-bit limit itself is a value";

    store->setInt("GoldPlayer", 12);  // a new value mends the key
    store.reset();
    Log again;
    EXPECT_EQ(PreferenceStore::open(dir.path(), again)->getInt("GoldPlayer"), 12);
    // Only GoldPlayer is read, yet four lines are wanted: the other damaged rows are still in the
    // file and are reported by open itself, not by the getters.
    EXPECT_EQ(again.lineCount(), 4u) << allLines(again);
}

// --- writes that fail ---------------------------------------------------------------

TEST(PreferenceStore, WriteBlockedByAnotherConnectionKeepsTheStoredValueAndLogsOncePerKey) {
    TempDir dir;
    Log log;
    auto store = PreferenceStore::open(dir.path(), log);
    store->setInt("gold", 10);
    store->setInt("level", 4);

    // Has to come after the store, which creates the file that this connection opens.
    RawConnection other(store->file());
    other.exec("BEGIN EXCLUSIVE");  // holds the write lock until COMMIT
    store->setInt("gold", 20);
    // A second failure for the same key must add no line, so the count below stays at 1, while the
    // value kept in memory moves on from 20 to 30.
    store->setInt("gold", 30);
    EXPECT_EQ(store->getInt("gold"), 30) << "the game sees what it wrote";
    ASSERT_EQ(log.lineCount(), 1u) << allLines(log);
    EXPECT_NE(log.recentLines().back().find("\"gold\""), std::string::npos) << allLines(log);
    store->setInt("level", 5);
    ASSERT_EQ(log.lineCount(), 2u) << allLines(log);
    EXPECT_NE(log.recentLines().back().find("\"level\""), std::string::npos) << allLines(log);

    // Read through the connection that holds the lock, so the check isn't blocked itself. The file
    // still has the values from before the lock.
    EXPECT_EQ(other.storedInt("gold"), 10);
    EXPECT_EQ(other.storedInt("level"), 4);
    other.exec("COMMIT");

    // The lock is gone: the next write saves itself and the values that failed before.
    store->setInt("lives", 3);
    EXPECT_EQ(other.storedInt("lives"), 3);
    // The retry saves the latest value, 30, and not the 20 that failed first.
    EXPECT_EQ(other.storedInt("gold"), 30);
    EXPECT_EQ(other.storedInt("level"), 5);

    // A write that fails last is saved at close if it can be by then.
    other.exec("BEGIN EXCLUSIVE");
    store->setInt("gold", 40);
    // Must come before the reset, since the store's last attempt to save 40 is made as it closes
    // and would fail again under the lock.
    other.exec("COMMIT");
    store.reset();
    // The third line is for gold at 40. The key was logged once before, but it has been saved
    // since, so a new failure is reported again.
    EXPECT_EQ(log.lineCount(), 3u) << allLines(log);
    EXPECT_EQ(PreferenceStore::open(dir.path(), log)->getInt("gold"), 40);
    EXPECT_EQ(log.lineCount(), 3u) << allLines(log);
}

// Runs in a forked child: with the file size limit at zero every write to the store's
// files fails as on a full disk. Returns what went wrong, empty when all is well.
std::string writeOnAFullDisk(const fs::path& dir) {
    Log log;
    // Opened before the limit is set, so that the writes fail and not the opening of the store.
    auto store = PreferenceStore::open(dir, log);
    // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error instead, and that is what the store has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";

    store->setInt("gold", 20);
    store->setFloat("volume", 0.25f);
    store->setInt("gold", 30);
    if (store->getInt("gold") != 30 || store->getFloat("volume") != 0.25f) return "the game lost what it wrote";
    // One line for gold and one for volume; the second failed write to gold adds none.
    if (log.lineCount() != 2) return "want one line per failing key, got:\n" + allLines(log);
    store.reset();  // the retry at close fails too
    return {};
}

TEST(PreferenceStore, WriteOnAFullDiskKeepsTheStoredValue) {
    TempDir dir;
    {
        // The block closes the store before the child is forked, because an SQLite connection must
        // not be carried across a fork.
        Log log;
        auto store = PreferenceStore::open(dir.path(), log);
        store->setInt("gold", 10);
        store->setFloat("volume", 1.0f);
    }
    // The file size limit and the ignored signal apply to a whole process, so they are set in a
    // child and vanish with it. The child reports through its exit code, and _Exit leaves without
    // running the exit handlers and static destructors inherited from the test program.
    EXPECT_EXIT(
        {
            const std::string problem = writeOnAFullDisk(dir.path());
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::_Exit(problem.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");

    Log log;
    auto store = PreferenceStore::open(dir.path(), log);
    EXPECT_EQ(store->getInt("gold"), 10);
    EXPECT_EQ(store->getFloat("volume"), 1.0f);
    EXPECT_EQ(log.lineCount(), 0u) << "a failed write must not leave a damaged file: " << allLines(log);
}

// --- several games at once ----------------------------------------------------------

TEST(PreferenceStore, StoresOfGamesOnSeparateThreadsAreIndependent) {
    constexpr int kGames = 4;
    constexpr int kWrites = 40;
    TempDir dir;
    // Sized before the threads start, so each one writes to its own element without a lock and the
    // vector doesn't move. The main thread reads it after the joins.
    std::vector<std::string> problems(kGames);
    std::vector<std::thread> games;
    for (int g = 0; g < kGames; ++g) {
        // g is captured by value because the loop changes it while threads run; the rest is
        // captured by reference and outlives them, as they are joined below.
        games.emplace_back([&, g] {
            const fs::path own = dir / ("game-" + std::to_string(g));
            Log log;
            {
                auto store = PreferenceStore::open(own, log);
                for (int i = 1; i <= kWrites; ++i) {
                    // The ranges of the games don't overlap: game 2 writes 2001 to 2040, so a
                    // value that strayed from another store would be noticed.
                    store->setInt("gold", g * 1000 + i);
                    // Dividing by 64 is exact in binary, so the last value, 40 / 64 = 0.625, can
                    // be compared with != after the reopen.
                    store->setFloat("volume", static_cast<float>(i) / 64.0f);
                }
            }
            auto store = PreferenceStore::open(own, log);
            if (store->getInt("gold") != g * 1000 + kWrites || store->getFloat("volume") != kWrites / 64.0f ||
                log.lineCount() != 0)
                problems[g] = "game " + std::to_string(g) + " read back " + std::to_string(store->getInt("gold")) +
                              "\n" + allLines(log);
        });
    }
    for (std::thread& t : games)
        t.join();
    for (const std::string& p : problems)
        EXPECT_EQ(p, "");
}

}  // namespace
