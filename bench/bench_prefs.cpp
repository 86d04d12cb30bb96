// What the preference store adds to a durable write: PreferenceStore::setInt against the
// same upsert done straight on SQLite with the same durability (WAL, synchronous=FULL),
// each on a fresh file in its own temp dir on the same file system.
// Set TMPDIR to measure another disk.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// The keys a level end writes; rotating over them keeps both sides on the same rows.
constexpr const char* kKeys[] = {"gold", "level", "keyCount", "skin", "sound", "music", "vibrate", "ads"};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "grubble-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void BM_PreferenceStoreSetInt(benchmark::State& state) {
    TempDir dir;
    platform::Log log;
    auto store = platform::PreferenceStore::open(dir.path(), log);
    if (store->inMemoryOnly()) {
        state.SkipWithError("the store could not open its file");
        return;
    }
    for (int i = 0; i < kKeyCount; ++i)
        store->setInt(kKeys[i], 0);
    int n = 0;
    for (auto _ : state) {
        store->setInt(kKeys[n % kKeyCount], n);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}

// Reads come from the copy in memory; this is what a per-frame read of a setting costs.
void BM_PreferenceStoreGetInt(benchmark::State& state) {
    TempDir dir;
    platform::Log log;
    auto store = platform::PreferenceStore::open(dir.path(), log);
    for (int i = 0; i < kKeyCount; ++i)
        store->setInt(kKeys[i], i);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getInt(kKeys[n++ % kKeyCount]));
}

void check(int rc, sqlite3* db, benchmark::State& state) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) state.SkipWithError(sqlite3_errmsg(db));
}

// The same table, settings and statement as the store, with nothing around them.
void BM_RawSqliteUpsert(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    const std::string file = (dir.path() / "prefs.sqlite").string();
    check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
          db, state);
    check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db, state);
    check(sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), db, state);
    check(sqlite3_exec(db,
                       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                       " type TEXT NOT NULL CHECK (type IN ('int', 'float')),"
                       " int_value INTEGER, float_value REAL) WITHOUT ROWID",
                       nullptr, nullptr, nullptr),
          db, state);
    sqlite3_stmt* put = nullptr;
    check(sqlite3_prepare_v3(db,
                             "INSERT OR REPLACE INTO prefs (key, type, int_value, float_value)"
                             " VALUES (?1, 'int', ?2, NULL)",
                             -1, SQLITE_PREPARE_PERSISTENT, &put, nullptr),
          db, state);
    auto upsert = [&](const char* key, int value) {
        sqlite3_bind_text(put, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(put, 2, value);
        const int rc = sqlite3_step(put);
        sqlite3_reset(put);
        return rc;
    };
    for (int i = 0; i < kKeyCount; ++i)
        check(upsert(kKeys[i], 0), db, state);
    int n = 0;
    for (auto _ : state) {
        if (upsert(kKeys[n % kKeyCount], n) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
    sqlite3_finalize(put);
    sqlite3_close(db);
}

// Each is registered twice, alternating, so a disk that speeds up or slows down during
// the run weighs on both alike; compare the means.
BENCHMARK(BM_RawSqliteUpsert)->Repetitions(3);
BENCHMARK(BM_PreferenceStoreSetInt)->Repetitions(3);
BENCHMARK(BM_RawSqliteUpsert)->Repetitions(3);
BENCHMARK(BM_PreferenceStoreSetInt)->Repetitions(3);
BENCHMARK(BM_PreferenceStoreGetInt);

}  // namespace

BENCHMARK_MAIN();
