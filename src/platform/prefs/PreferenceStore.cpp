#include "platform/prefs/PreferenceStore.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/prefs/WriteJournal.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kLockName = "prefs.lock";

// Saves that failed are retried this often [s of game time] while the game runs.
constexpr double kRetryInterval = 2.0;

// Another copy of the game holds the write lock for one short transaction at most;
// waiting longer than this would freeze the frame for nothing.
constexpr int kBusyTimeoutMs = 200;  // milliseconds

constexpr const char* kMemoryOnly = "settings and progress live in memory only this session";

// A float row whose float_value is NULL is a NaN: SQLite cannot store NaN as a REAL.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs ("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " type TEXT NOT NULL CHECK (type IN ('int', 'float')),"
                                     " int_value INTEGER,"
                                     " float_value REAL"
                                     ") WITHOUT ROWID";
constexpr const char* kPutInt = "INSERT OR REPLACE INTO prefs (key, type, int_value, float_value)"
                                " VALUES (?1, 'int', ?2, NULL)";
constexpr const char* kPutFloat = "INSERT OR REPLACE INTO prefs (key, type, int_value, float_value)"
                                  " VALUES (?1, 'float', NULL, ?2)";
constexpr const char* kLoad = "SELECT key, type, int_value, float_value FROM prefs";

std::atomic<bool> writesFail{false};  // failWritesForTesting
std::atomic<int> writesFailAfter{0};  // statements that still succeed before writesFail applies

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// What SQLite reports when the bytes on disk are not a database it can trust.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Log lines stay one line even when a key holds a newline or other control bytes.
std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The first problem of an integrity_check report, which lists one a line after a
// "*** in database main ***" heading.
std::string firstProblem(std::string_view report) {
    while (!report.empty()) {
        const std::string_view line = report.substr(0, report.find('\n'));
        if (!line.starts_with("***")) return printable(line);
        report.remove_prefix(std::min(report.size(), line.size() + 1));
    }
    return "no details";
}

// Whether SQLite's own schema has the prefs table: the schema rows' name and type columns
// can disagree with the table their SQL makes, and a store read by them could miss its table,
// start on defaults and still save into it.
bool hasPrefsTable(sqlite3* db) {
    return sqlite3_table_column_metadata(db, "main", "prefs", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

// Runs a statement to its first row and returns that row's first column as text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A new or renamed file is only durable once its directory entry is.
void syncDir(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Garbage is recognised by its first bytes, before SQLite opens it and touches the files
// beside it. An empty file is a store that was never written, not a damaged one.
bool startsLikeADatabase(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    std::ifstream in(file, std::ios::binary);
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    return in.gcount() == 0 || (in.gcount() == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0);
}

bool nameTaken(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // An unreadable status counts as taken: better a longer name than overwriting something.
    return status.type() != fs::file_type::not_found;
}

// Whether this process may write `path`, by the rights it holds now (access() would ask for
// the real user's, which can differ).
bool writable(const fs::path& path) { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

// Moves the store and its WAL and shared-memory files to "prefs.sqlite.damaged-<time>[-n]",
// keeping the three together so the damaged copy still opens as it was. Leaving an old WAL
// beside a fresh store would let SQLite delete it. Returns the new name of the store file.
fs::path moveAside(const fs::path& file, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.filename().string() + ".damaged-" + stamp;

    fs::path target;
    for (int n = 1;; ++n) {
        if (n > 1000) {
            error = "no free name for the damaged file";
            return {};
        }
        target = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        if (!nameTaken(target) && !nameTaken(withSuffix(target, "-wal")) && !nameTaken(withSuffix(target, "-shm")))
            break;
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    for (const char* companion : {"-wal", "-shm"}) {
        if (!ec && nameTaken(withSuffix(file, companion)))
            fs::rename(withSuffix(file, companion), withSuffix(target, companion), ec);
    }
    syncDir(file.parent_path());
    if (ec) {
        error = ec.message();
        return {};
    }
    return target;
}

}  // namespace

struct PreferenceStore::Database {
    enum class Outcome { Ok, Damaged, Unusable };
    struct Opened {
        Outcome outcome = Outcome::Ok;
        std::string reason;                // why it is damaged or unusable, one line
        std::unique_ptr<Database> db;      // set when Ok
        Values values;                     // what the file held, also when it turned out unwritable
        bool rollbackJournal = false;      // the file system refused WAL
        bool sideFilesReadOnly = false;    // the file is writable but its -wal or -shm is not
        std::vector<std::string> badKeys;  // keys whose stored value is not of their type, with why
    };

    fs::path file;
    sqlite3* handle = nullptr;
    Statement putInt;    // prepared once, reused by every setInt
    Statement putFloat;  // prepared once, reused by every setFloat

    ~Database() { close(); }

    static Opened open(const fs::path& file);
    static bool readOnly(const fs::path& file, Values& values);
    bool saveAll(const std::vector<Write>& writes, std::string& error);
    void fold();
    std::string close();

private:
    bool put(const Write& write, std::string& error);
    int load(Values& values, std::vector<std::string>& badKeys);
    std::string message() const { return printable(sqlite3_errmsg(handle)); }
};

// Reads the file before writing anything to it, so a damaged file is moved aside byte for
// byte as it was found; only then switches on WAL and makes the table.
PreferenceStore::Database::Opened PreferenceStore::Database::open(const fs::path& file) {
    Opened opened;
    auto db = std::make_unique<Database>();
    db->file = file;
    const bool existed = nameTaken(file);
    if (existed && !startsLikeADatabase(file)) {
        opened.outcome = Outcome::Damaged;
        opened.reason = "not a database file";
        return opened;
    }
    auto fail = [&](int rc, std::string reason) {
        opened.outcome = isDamage(rc) ? Outcome::Damaged : Outcome::Unusable;
        opened.reason = std::move(reason);
        return std::move(opened);
    };

    // NOMUTEX: the connection belongs to one store, used from one thread.
    int rc = sqlite3_open_v2(file.c_str(), &db->handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc, db->handle ? db->message() : sqlite3_errstr(rc));
    // Closing must not checkpoint a WAL into a file that may turn out to be damaged.
    sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db->handle, kBusyTimeoutMs);

    std::string check;
    rc = queryText(db->handle, "PRAGMA integrity_check", check);
    // A file SQLite opens but cannot read (a schema format it does not know, a schema that
    // does not parse) is no store of ours either; left in place it would keep every later
    // launch from saving anything.
    if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_CORRUPT;
    if (rc != SQLITE_OK) return fail(rc, db->message());
    if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + firstProblem(check));

    if (hasPrefsTable(db->handle)) {
        rc = db->load(opened.values, opened.badKeys);
        // A prefs table without our columns is somebody else's file: move it aside too.
        if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_CORRUPT;
        if (rc != SQLITE_OK) return fail(rc, "cannot read the prefs table: " + db->message());
    }

    // A file the file system lets us write that SQLite still opens read-only asks for it in its
    // header (a format newer than ours): no store we can keep, so it goes aside with the damaged.
    if (sqlite3_db_readonly(db->handle, "main") == 1) {
        if (::access(file.c_str(), W_OK) == 0 && ::access(file.parent_path().c_str(), W_OK) == 0)
            return fail(SQLITE_CORRUPT, "the file's header lets it be read but not written");
        return fail(SQLITE_READONLY, "the file is read-only");
    }
    std::string mode;
    rc = queryText(db->handle, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return fail(rc, db->message());
    opened.rollbackJournal = mode != "wal";
    rc = sqlite3_exec(db->handle, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db->handle, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, db->message());
    // A test write: side files left read-only by an earlier run let the store open and read
    // but refuse every write, which nothing before this would notice.
    rc = sqlite3_exec(db->handle, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        opened.sideFilesReadOnly = (rc & 0xff) == SQLITE_READONLY && writable(file);
        return fail(rc, "a test write failed: " + db->message());
    }

    for (auto [sql, statement] : {std::pair{kPutInt, &db->putInt}, std::pair{kPutFloat, &db->putFloat}}) {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v3(db->handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement->reset(raw);
        if (rc != SQLITE_OK) return fail(rc, db->message());
    }

    // From here on the file is ours: a clean close folds the WAL back in, and so does the
    // open, so a log an earlier run left behind never keeps the disk full.
    sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db->fold();
    if (!existed) syncDir(file.parent_path());
    opened.db = std::move(db);
    return opened;
}

int PreferenceStore::Database::load(Values& values, std::vector<std::string>& badKeys) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(handle, kLoad, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        const std::string_view type = typeText ? typeText : "";
        // A value is read as what it is, never narrowed: anything else is damage to that key
        // alone, which then reads as missing.
        if (type == "int") {
            const sqlite3_int64 i = sqlite3_column_int64(raw, 2);
            if (sqlite3_column_type(raw, 2) != SQLITE_INTEGER)
                badKeys.push_back(fmt::format("\"{}\" holds no integer", printable(key)));
            else if (i < INT_MIN || i > INT_MAX)
                badKeys.push_back(fmt::format("\"{}\" holds {}, beyond a 32-bit integer", printable(key), i));
            else
                values[std::move(key)] = static_cast<int>(i);
        } else if (type == "float") {
            const int column = sqlite3_column_type(raw, 3);
            if (column != SQLITE_NULL && column != SQLITE_FLOAT)
                badKeys.push_back(fmt::format("\"{}\" holds no number", printable(key)));
            else
                values[std::move(key)] = column == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                               : static_cast<float>(sqlite3_column_double(raw, 3));
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file the game may not write is still the player's profile: read it without writing a
// byte, first as a reader among others, then (a WAL store in a read-only dir cannot keep its
// shared-memory index) as a file nobody changes while we read it.
bool PreferenceStore::Database::readOnly(const fs::path& file, Values& values) {
    std::string uri = "file:";
    for (unsigned char ch : file.string()) {
        if (ch == '?' || ch == '#' || ch == '%' || ch < 0x20)
            uri += fmt::format("%{:02X}", ch);
        else
            uri += static_cast<char>(ch);
    }
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        Database db;
        const int rc = sqlite3_open_v2((uri + mode).c_str(), &db.handle,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        Values read;
        std::vector<std::string> badKeys;  // read as missing, as in a writable store
        std::string rows;
        // The schema must be readable before a missing table means an empty store.
        if (rc == SQLITE_OK && queryText(db.handle, "SELECT count(*) FROM sqlite_master", rows) == SQLITE_OK &&
            (!hasPrefsTable(db.handle) || db.load(read, badKeys) == SQLITE_OK)) {
            values = std::move(read);
            return true;
        }
    }
    return false;
}

// The writes in one transaction (a single one in its own autocommit statement), on disk
// (WAL synced) when this returns true, and the WAL folded back after it.
bool PreferenceStore::Database::saveAll(const std::vector<Write>& writes, std::string& error) {
    const bool together = writes.size() > 1;
    bool ok = !together || sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) error = message();
    for (auto w = writes.begin(); ok && w != writes.end(); ++w)
        ok = put(*w, error);
    if (ok && together && sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = message();
        ok = false;
    }
    // A failed statement or COMMIT (full disk) may leave the transaction open.
    if (!sqlite3_get_autocommit(handle)) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    if (ok) fold();
    return ok;
}

// Copies the WAL back into the file and empties it. It fails harmlessly when the disk
// cannot take it: the WAL then keeps what it holds.
void PreferenceStore::Database::fold() {
    sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

bool PreferenceStore::Database::put(const Write& write, std::string& error) {
    const std::string_view key = write.key;
    const Value& value = write.value;
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "key too long";
        return false;
    }
    if (writesFail.load(std::memory_order_relaxed) && writesFailAfter.fetch_sub(1, std::memory_order_relaxed) <= 0) {
        error = "database or disk is full (made to fail by a test)";
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    if (const int* i = std::get_if<int>(&value)) {
        statement = putInt.get();
        sqlite3_bind_int(statement, 2, *i);
    } else {
        statement = putFloat.get();
        const float f = std::get<float>(value);
        if (std::isnan(f)) {
            sqlite3_bind_null(statement, 2);
        } else {
            sqlite3_bind_double(statement, 2, f);
        }
    }
    // An empty view may have a null data pointer, which SQLite would bind as NULL.
    sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) error = message();
    // The text binding points into the caller's key; it is rebound before every step.
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

std::string PreferenceStore::Database::close() {
    putInt.reset();
    putFloat.reset();
    if (!handle) return {};
    const int rc = sqlite3_close(handle);
    if (rc != SQLITE_OK) {
        std::string error = message();
        sqlite3_close_v2(handle);  // gives the handle back once whatever holds it lets go
        handle = nullptr;
        return error;
    }
    handle = nullptr;
    return {};
}

PreferenceStore::PreferenceStore(Values values, std::unique_ptr<Database> db, Log* log, int lockFd)
    : values_(std::move(values)), db_(std::move(db)), log_(log), lockFd_(lockFd) {
    if (db_) journal_ = WriteJournal::fromEnvironment();
}

PreferenceStore::~PreferenceStore() {
    if (db_) {
        retryUnsaved();
        if (!unsaved_.empty() && log_) {
            std::string keys;
            for (const std::string& key : unsaved_)
                keys += (keys.empty() ? "\"" : ", \"") + printable(key) + "\"";
            log_->error("prefs: closing {} with {} value(s) not saved: {}", db_->file.string(), unsaved_.size(), keys);
        }
        const std::string error = db_->close();
        if (!error.empty() && log_) log_->error("prefs: closing {} failed ({})", db_->file.string(), error);
    }
    if (lockFd_ >= 0) ::close(lockFd_);  // the data dir is free for the next copy only now
}

namespace {

// The data dir's lock, held for the store's life: -1 when another copy of the game holds it,
// -2 when the dir gives no lock file (a read-only dir, where nothing is saved anyway).
int lockDataDir(const fs::path& dir) {
    const fs::path lock = dir / kLockName;
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -2;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        return errno == EWOULDBLOCK ? -1 : -2;
    }
    return fd;
}

// Side files an earlier run left read-only (a store the player made read-only, then
// writable again) are replaced by writable copies: the WAL's bytes are kept, since they may
// hold the last saves; the shared-memory index is rebuilt from the WAL by the next open.
// Only safe while the data dir's lock keeps every other copy of the game away.
bool replaceSideFiles(const fs::path& file, std::string& error) {
    std::error_code ec;
    const fs::path wal = withSuffix(file, "-wal");
    if (nameTaken(wal) && !writable(wal)) {
        const fs::path copy = withSuffix(file, "-wal.new");
        fs::remove(copy, ec);
        if (!fs::copy_file(wal, copy, ec) ||
            (fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec), ec) ||
            (fs::rename(copy, wal, ec), ec)) {
            error = "cannot replace " + wal.filename().string() + ": " + ec.message();
            fs::remove(copy, ec);
            return false;
        }
    }
    const fs::path shm = withSuffix(file, "-shm");
    if (nameTaken(shm) && !writable(shm) && !fs::remove(shm, ec)) {
        error = "cannot remove " + shm.filename().string() + ": " + ec.message();
        return false;
    }
    syncDir(file.parent_path());
    return true;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& dir, Log& log) {
    auto memoryOnly = [&](Values values, int lockFd = -1) {
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(values), nullptr, &log, lockFd));
    };
    using Outcome = Database::Outcome;

    std::error_code ec;
    if (fs::create_directories(dir, ec)) syncDir(dir.parent_path());
    if (ec) {
        log.error("prefs: cannot create the data dir {} ({}); {}", dir.string(), ec.message(), kMemoryOnly);
        return memoryOnly({});
    }
    const fs::path file = dir / kFileName;
    const int lockFd = lockDataDir(dir);
    if (lockFd == -1) {
        Values values;
        const bool read = nameTaken(file) && Database::readOnly(file, values);
        log.error("prefs: the data dir {} is in use by another copy of the game; {}{}", dir.string(), kMemoryOnly,
                  read ? ", starting from the saved values" : "");
        return memoryOnly(std::move(values));
    }
    Database::Opened opened = Database::open(file);

    if (opened.outcome == Outcome::Unusable && opened.sideFilesReadOnly) {
        std::string error;
        if (replaceSideFiles(file, error)) {
            Database::Opened again = Database::open(file);
            if (again.outcome == Outcome::Ok)
                log.warn("prefs: the journal files of {} were read-only; replaced them with writable copies",
                         file.string());
            opened = std::move(again);
        } else {
            opened.reason += " (" + error + ")";
        }
    }
    if (opened.outcome == Outcome::Unusable) {
        const bool read = opened.values.empty() && nameTaken(file) && Database::readOnly(file, opened.values);
        log.error("prefs: cannot save to {} ({}); {}{}", file.string(), opened.reason, kMemoryOnly,
                  read ? ", starting from the saved values" : "");
        return memoryOnly(std::move(opened.values), lockFd);
    }
    if (opened.outcome == Outcome::Damaged) {
        const std::string damage = opened.reason;
        std::string error;
        const fs::path movedTo = moveAside(file, error);
        if (movedTo.empty()) {
            log.error("prefs: {} is damaged ({}) and cannot be moved aside ({}); {}", file.string(), damage, error,
                      kMemoryOnly);
            return memoryOnly({}, lockFd);
        }
        opened = Database::open(file);
        if (opened.outcome != Outcome::Ok) {
            log.error("prefs: {} was damaged ({}) and was moved to {}, but a new store cannot be made ({}); {}",
                      file.string(), damage, movedTo.filename().string(), opened.reason, kMemoryOnly);
            return memoryOnly({}, lockFd);
        }
        log.warn("prefs: {} was damaged ({}); moved it to {} and started on defaults", file.string(), damage,
                 movedTo.filename().string());
    }
    for (const std::string& bad : opened.badKeys)
        log.warn("prefs: {} in {} is damaged; the game starts that value from its default", bad, file.string());
    if (opened.rollbackJournal)
        log.warn("prefs: the file system of {} refused a WAL journal; using a rollback journal", file.string());
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(std::move(opened.values), std::move(opened.db), &log, lockFd));
}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore({}, nullptr, nullptr, -1));
}

int PreferenceStore::getInt(std::string_view key) const {
    const auto it = values_.find(key);
    const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : 0;
}

float PreferenceStore::getFloat(std::string_view key) const {
    const auto it = values_.find(key);
    const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : 0.0f;
}

void PreferenceStore::setInt(std::string_view key, int value) { saveAll({{key, value}}); }

void PreferenceStore::setFloat(std::string_view key, float value) { saveAll({{key, value}}); }

void PreferenceStore::setAll(std::initializer_list<Write> writes) { saveAll(writes); }

std::filesystem::path PreferenceStore::file() const { return db_ ? db_->file : fs::path{}; }

void PreferenceStore::failWritesForTesting(bool on, int after) {
    writesFailAfter.store(after, std::memory_order_relaxed);
    writesFail.store(on, std::memory_order_relaxed);
}

void PreferenceStore::saveAll(std::initializer_list<Write> writes) {
    for (const Write& w : writes) {
        if (auto it = values_.find(w.key); it == values_.end())
            values_.emplace(std::string(w.key), w.value);
        else
            it->second = w.value;
    }
    if (!db_) return;
    std::vector<std::string_view> failed;
    for (const Write& w : writes)
        if (unsaved_.emplace(w.key).second) failed.push_back(w.key);
    std::string error;
    if (retryUnsaved(error)) return;
    // One line per key that fails, not one per failed write: a full disk fails every frame.
    if (log_)
        for (std::string_view key : failed)
            log_->error("prefs: could not save \"{}\" to {} ({}); the game keeps the new value and will try again",
                        printable(key), db_->file.string(), error);
}

void PreferenceStore::retryFromTimeToTime(double now) {
    if (unsaved_.empty() || now < nextRetry_) return;
    nextRetry_ = now + kRetryInterval;
    std::string error;
    retryUnsaved(error);
}

void PreferenceStore::retryUnsaved() {
    std::string error;
    if (!unsaved_.empty()) retryUnsaved(error);
}

// Every value not on disk yet goes in one transaction, so values written together stay
// together however often their save fails; the WAL is folded first, to make room.
bool PreferenceStore::retryUnsaved(std::string& error) {
    std::vector<Write> writes;
    writes.reserve(unsaved_.size());
    for (const std::string& key : unsaved_)
        writes.push_back({key, values_.find(key)->second});
    const std::uint64_t seq = journal_ ? journal_->begin(writes) : 0;
    bool saved = db_->saveAll(writes, error);
    if (!saved) {
        db_->fold();
        saved = db_->saveAll(writes, error);
    }
    if (journal_) journal_->end(seq, saved);
    if (saved) unsaved_.clear();
    return saved;
}

}  // namespace platform
