#include "platform/store/SaveStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/FolderLock.h"

namespace bd {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "save.db";
// The copy of the game that holds this file's lock is the one that writes the store.
constexpr const char* kLockName = "save.lock";
// The store's log is folded into the file every this many pages, and cut back to this size
// after, so its side files stay small on a nearly full disk.
constexpr int kCheckpointPages = 64;
constexpr int kLogSizeLimit = 256 * 1024;
// Codes of the type column.
constexpr int kIntType = 1;
constexpr int kFloatType = 2;
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue "
    "INTEGER, "
    "fvalue REAL)";
// The files SQLite keeps beside a database belong to it. They move with a damaged file: a
// journal or log left beside a fresh store would be played into it at open.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// What the player is told when the store cannot keep their progress.
constexpr const char* kNoticeSecondCopy =
    "Another copy of the game is using your saved progress. You can play on, but nothing "
    "you do here will be saved.";
constexpr const char* kNoticeReadOnly =
    "Your saved progress cannot be written. You can play on, but nothing you do here will be "
    "saved.";
constexpr const char* kNoticeMemory =
    "Your progress cannot be saved on this device. You can play on, but nothing you do here "
    "will be saved.";
constexpr const char* kNoticeDiskFull =
    "The disk is full: your latest progress could not be saved. Free some space to keep it.";
constexpr const char* kNoticeSaveFailed =
    "Your latest progress could not be saved. The game keeps trying.";
constexpr const char* kNoticeDamaged =
    "Your saved progress was damaged and has been set aside. A new save has been started.";

std::unique_ptr<SaveStore>& processStore() {
    static std::unique_ptr<SaveStore> store;
    return store;
}

std::vector<SaveStore::ValueRange>& valueRanges() {
    static std::vector<SaveStore::ValueRange> ranges;
    return ranges;
}

SaveStore::Renamer& renamer() {
    static SaveStore::Renamer rename;
    return rename;
}

bool renameFile(const std::string& from, const std::string& to, std::error_code& ec) {
    if (renamer()) return renamer()(from, to, ec);
    fs::rename(from, to, ec);
    return !ec;
}

// SQLite reports a file whose content is not a sound database with these codes. Every other
// failure (locked by another process, permissions, I/O) says nothing about the content.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string columnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column)))
                : std::string();
}

// The value of a kv row, or nothing when the row does not hold one of ours (the file was
// edited by hand or by something else).
std::optional<std::variant<int, float>> readValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return std::nullopt;
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 type = sqlite3_column_int64(row, 1);
    if (type == kIntType) {
        if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) return std::nullopt;
        sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < INT_MIN || value > INT_MAX) return std::nullopt;
        return static_cast<int>(value);
    }
    if (type == kFloatType) {
        int storage = sqlite3_column_type(row, 3);
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
        double value = sqlite3_column_double(row, 3);
        if (std::isnan(value) || (std::isfinite(value) && std::fabs(value) > FLT_MAX)) {
            return std::nullopt;
        }
        return static_cast<float>(value);
    }
    return std::nullopt;
}

const char* typeName(std::size_t index) {
    return index == 0 ? "an int" : "a float";
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Whether the file at path may be a database: missing, empty (a new store) or starting with
// SQLite's header. Anything else is not ours to open.
bool mayBeDatabase(const std::string& path) {
    static constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return true;
    std::ifstream in(path, std::ios::binary);
    char start[sizeof kHeader] = {};
    in.read(start, sizeof start);
    return in.gcount() == 0 || std::memcmp(start, kHeader, sizeof kHeader) == 0;
}

// path as a file: URI, with the characters a URI gives a meaning escaped.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A name for a damaged file is free when neither it nor any companion of it exists.
bool isTaken(const std::string& path) {
    if (exists(path)) return true;
    for (const char* suffix : kCompanions) {
        if (exists(path + suffix)) return true;
    }
    return false;
}

}  // namespace

SaveStore::SaveStore(std::string dir, std::chrono::milliseconds busyTimeout)
    : dir_(std::move(dir)), busyTimeout_(busyTimeout) {
    if (dir_.empty()) {
        fallBackToMemory("no data directory");
        return;
    }
    path_ = (fs::path(dir_) / kFileName).string();
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        fallBackToMemory(Log::cat("cannot create ", dir_, " (", ec.message(), ")"));
        return;
    }
    lock_ = std::make_unique<FolderLock>(dir_, kLockName);
    if (lock_->state() == FolderLock::State::HeldElsewhere) {
        openReadOnly(Log::cat("another copy of the game holds ", dir_), kNoticeSecondCopy);
        return;
    }
    // Without a lock (a folder that cannot be written, a file system without locks) the
    // file's own locks still keep writes whole.
    if (lock_->state() == FolderLock::State::Unavailable) {
        Log::warningAlways(Log::cat("save store: ", lock_->problem(), "; going on without it"));
    }
    open();
}

void SaveStore::fallBackToMemory(const std::string& why) {
    close();
    values_.clear();
    mode_ = Mode::Memory;
    notice_ = kNoticeMemory;
    Log::error(Log::cat("save store: ", why, "; saves are kept in memory only"));
}

// Loads what the file holds without ever writing to it or beside it, and keeps every later
// write in memory. A file that cannot be read leaves the store empty.
void SaveStore::openReadOnly(const std::string& why, const char* notice) {
    close();
    values_.clear();
    mode_ = Mode::ReadOnly;
    notice_ = notice;
    std::string problem;
    if (exists(path_) && mayBeDatabase(path_)) {
        bool loaded = readOnly(path_.c_str(), SQLITE_OPEN_READONLY, problem);
        // A reader of a logged store keeps the log's index beside it; in a folder this user
        // cannot write there is no room for one. A write-protected file is written by
        // nobody, so it can be read as it stands instead.
        if (!loaded && notice == std::string_view(kNoticeReadOnly)) {
            problem.clear();
            loaded = readOnly(fileUri(path_) + "?immutable=1",
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, problem);
        }
        if (!loaded) values_.clear();
    } else if (exists(path_)) {
        problem = "not an SQLite database";
    }
    Log::error(Log::cat("save store: ", why, "; this copy reads ", path_,
                        problem.empty() ? "" : Log::cat(" (it cannot: ", problem, ")"),
                        " and keeps what it changes in memory only"));
}

SaveStore::~SaveStore() {
    save();
    close();
}

std::string SaveStore::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "busdriver").string();
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute()) {
        return (fs::path(home) / ".local" / "share" / "busdriver").string();
    }
    return {};
}

SaveStore& SaveStore::openInstance(const std::string& dir) {
    std::unique_ptr<SaveStore>& store = processStore();
    if (!store) {
        store = std::make_unique<SaveStore>(dir);
    } else if (store->dataDir() != dir) {
        Log::warningAlways(Log::cat("save store: already open at ", store->dataDir(),
                                    "; staying there instead of ", dir));
    }
    return *store;
}

SaveStore& SaveStore::instance() {
    std::unique_ptr<SaveStore>& store = processStore();
    if (!store) store = std::make_unique<SaveStore>(defaultDataDir());
    return *store;
}

void SaveStore::setRanges(std::vector<ValueRange> ranges) {
    valueRanges() = std::move(ranges);
}

void SaveStore::setRenamerForTests(Renamer rename) {
    renamer() = std::move(rename);
}

int SaveStore::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    if (!value || !inRange(key, *value, defaultValue)) return defaultValue;
    return *value;
}

float SaveStore::getFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    if (!value || !inRange(key, *value, defaultValue)) return defaultValue;
    return *value;
}

// The key's own range, else the longest family prefix that starts it.
const SaveStore::ValueRange* SaveStore::rangeOf(std::string_view key) const {
    const ValueRange* found = nullptr;
    for (const ValueRange& range : valueRanges()) {
        if (!range.family && range.key == key) return &range;
        if (range.family && key.substr(0, range.key.size()) == range.key &&
            (!found || range.key.size() > found->key.size())) {
            found = &range;
        }
    }
    return found;
}

bool SaveStore::inRange(std::string_view key, double value, double defaultValue) const {
    const ValueRange* range = rangeOf(key);
    if (!range || (value >= range->min && value <= range->max)) return true;
    if (warned_.emplace(Log::cat(key, '=', value)).second) {
        Log::warningAlways(Log::cat("save store: \"", key, "\" is ", value, ", outside ",
                                    range->min, " to ", range->max, "; reading ", defaultValue,
                                    " instead"));
    }
    return false;
}

bool SaveStore::readOnly(const std::string& name, int flags, std::string& problem) {
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    bool loaded = false;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
        loaded = load(problem) == OpenResult::Ok;
    } else {
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
    close();
    return loaded;
}

std::string SaveStore::takeNotice() {
    return std::exchange(notice_, std::string());
}

int SaveStore::getIntWithin(std::string_view key, int defaultValue, int min, int max) const {
    int value = getInt(key, defaultValue);
    if (value >= min && value <= max) return value;
    Log::warningAlways(Log::cat("save store: \"", key, "\" is ", value, ", outside ", min, " to ",
                                max, "; using ", defaultValue));
    return defaultValue;
}

float SaveStore::getFloatWithin(std::string_view key, float defaultValue, float min,
                                float max) const {
    float value = getFloat(key, defaultValue);
    if (value >= min && value <= max) return value;  // false for NaN too
    Log::warningAlways(Log::cat("save store: \"", key, "\" is ", value, ", outside ", min, " to ",
                                max, "; using ", defaultValue));
    return defaultValue;
}

void SaveStore::setInt(std::string_view key, int value) {
    write(key, value);
}

void SaveStore::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::warningAlways(Log::cat("save store: refusing to write NaN to key '", key, "'"));
        return;
    }
    write(key, value);
}

bool SaveStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SaveStore::write(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (it->second.index() != value.index()) {
        Log::warningAlways(Log::cat("save store: key '", key, "' held ",
                                    typeName(it->second.index()), "; it now holds ",
                                    typeName(value.index())));
        it->second = value;
    } else {
        it->second = value;
    }
    if (mode_ == Mode::Saving) pending_.emplace(key);
}

void SaveStore::save() {
    if (mode_ != Mode::Saving || pending_.empty()) return;
    std::string problem;
    int rc = SQLITE_OK;
    bool saved = writePending(problem, rc);
    if (!saved && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    if (!saved && (rc & 0xff) == SQLITE_FULL) {
        // The log holds every save since the last checkpoint: folding it into the file and
        // cutting it back to nothing frees the room a save's few pages need.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        saved = writePending(problem, rc);
        if (!saved && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    }
    if (saved) {
        pending_.clear();
        saveFailureTold_ = false;
        return;
    }
    Log::error(Log::cat("save store: cannot save to ", path_, " (", problem, "); ", pending_.size(),
                        " change(s) kept for the next save"));
    // Another copy's commit holding the file for a moment is not worth a word to the player.
    const int primary = rc & 0xff;
    if (!saveFailureTold_ && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
        saveFailureTold_ = true;
        notice_ = primary == SQLITE_FULL ? kNoticeDiskFull : kNoticeSaveFailed;
    }
}

// One transaction for all pending keys: with WAL and synchronous=FULL its commit is one
// append to the log and one fsync of it.
bool SaveStore::writePending(std::string& problem, int& rc) {
    rc = exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        problem = sqlite3_errmsg(db_);
        return false;
    }
    for (const std::string& key : pending_) {
        const Value& value = values_.find(key)->second;
        sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert_, 2, kIntType);
            sqlite3_bind_int(upsert_, 3, *number);
            sqlite3_bind_null(upsert_, 4);
        } else {
            sqlite3_bind_int(upsert_, 2, kFloatType);
            sqlite3_bind_null(upsert_, 3);
            sqlite3_bind_double(upsert_, 4, static_cast<double>(std::get<float>(value)));
        }
        rc = sqlite3_step(upsert_);
        if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) return false;
    }
    rc = exec("COMMIT");
    if (rc != SQLITE_OK) {
        problem = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

void SaveStore::open() {
    std::string problem;
    OpenResult result = tryOpen(problem);
    if (result == OpenResult::Damaged) {
        close();
        values_.clear();
        std::string asideProblem;
        std::string aside = moveAside(asideProblem);
        if (aside.empty()) {
            problem = Log::cat("damaged: ", problem, "; cannot move it aside: ", asideProblem);
        } else {
            Log::error(Log::cat("save store: ", path_, " is damaged (", problem,
                                "); moved it aside to ", aside, " and started a fresh store"));
            notice_ = kNoticeDamaged;
            result = tryOpen(problem);
        }
    }
    if (result == OpenResult::ReadOnly) {
        openReadOnly(Log::cat(path_, " is read-only"), kNoticeReadOnly);
    } else if (result != OpenResult::Ok) {
        fallBackToMemory(Log::cat("cannot open ", path_, " (", problem, ")"));
    } else {
        mode_ = Mode::Saving;
    }
}

// Until the file has passed every check, nothing may change it or its companions: a file
// that is plainly not a database never reaches SQLite (which would play a journal into it),
// and closing the connection must not checkpoint a log into a damaged file and delete it.
SaveStore::OpenResult SaveStore::tryOpen(std::string& problem) {
    if (!mayBeDatabase(path_)) {
        problem = "not an SQLite database";
        return OpenResult::Damaged;
    }
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
    // SQLite opens a write-protected file read-only without saying so; every save would fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        problem = "the file is read-only";
        return OpenResult::ReadOnly;
    }

    std::string verdict;
    OpenResult result = query(
        "PRAGMA integrity_check(1)", [&](sqlite3_stmt* row) { verdict = columnText(row, 0); },
        problem);
    if (result != OpenResult::Ok) return result;
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one log line
        problem = "integrity check: " + verdict;
        return OpenResult::Damaged;
    }
    result = checkSchema(problem);
    if (result != OpenResult::Ok) return result;

    // WAL with synchronous=FULL: a commit appends to the log and fsyncs it once, so a save is
    // durable at the cost of one sync. The rollback journal syncs the journal and the
    // database, two or three syncs per commit. Where WAL is not available SQLite keeps the
    // rollback journal, which synchronous=FULL makes just as durable, only slower.
    std::string mode;
    result = query(
        "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) { mode = columnText(row, 0); }, problem);
    if (result != OpenResult::Ok) return result;
    if (mode != "wal") {
        Log::info(Log::cat("save store: ", path_, " keeps journal mode ", mode));
    }
    rc = exec("PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) {
        rc = exec(Log::cat("PRAGMA wal_autocheckpoint=", kCheckpointPages,
                           "; PRAGMA journal_size_limit=", kLogSizeLimit)
                      .c_str());
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db_,
                                "INSERT OR REPLACE INTO kv(key, type, ivalue, fvalue) "
                                "VALUES(?1, ?2, ?3, ?4)",
                                -1, &upsert_, nullptr);
    }
    if (rc != SQLITE_OK) {
        problem = sqlite3_errmsg(db_);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    result = load(problem);
    if (result == OpenResult::Ok) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    return result;
}

// Ours is a kv table keyed by its key column. A database without tables is a new store; one
// with other tables only, or a kv table of another shape, is not a save of this game.
SaveStore::OpenResult SaveStore::checkSchema(std::string& problem) {
    std::vector<std::pair<std::string, int>> columns;
    OpenResult result = query(
        "PRAGMA table_info(kv)",
        [&](sqlite3_stmt* row) {
            columns.emplace_back(columnText(row, 1), sqlite3_column_int(row, 5));
        },
        problem);
    if (result != OpenResult::Ok) return result;
    if (columns.empty()) {
        int objects = 0;
        result = query(
            "SELECT count(*) FROM sqlite_master",
            [&](sqlite3_stmt* row) { objects = sqlite3_column_int(row, 0); }, problem);
        if (result != OpenResult::Ok) return result;
        if (objects != 0) {
            problem = "no kv table";
            return OpenResult::Damaged;
        }
        int rc = exec(kCreateTable);
        if (rc != SQLITE_OK) {
            problem = sqlite3_errmsg(db_);
            return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
        return OpenResult::Ok;
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"key", 1}, {"type", 0}, {"ivalue", 0}, {"fvalue", 0}};
    if (columns != expected) {
        problem = "the kv table has other columns";
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

SaveStore::OpenResult SaveStore::load(std::string& problem) {
    values_.clear();
    return query(
        "SELECT key, type, ivalue, fvalue FROM kv",
        [&](sqlite3_stmt* row) {
            // Types first: reading the key as text would convert it.
            std::optional<Value> value = readValue(row);
            std::string key = columnText(row, 0);
            if (!value) {
                Log::warningAlways(
                    Log::cat("save store: skipping unreadable entry '", key, "' in ", path_));
                return;
            }
            values_.emplace(std::move(key), *value);
        },
        problem);
}

SaveStore::OpenResult SaveStore::query(const char* sql,
                                       const std::function<void(sqlite3_stmt*)>& onRow,
                                       std::string& problem) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
    }
    if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    if (rc == SQLITE_DONE) return OpenResult::Ok;
    return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
}

// Renames the file to save.db.damaged-<local time>, adding -2, -3... when that name is
// taken, and its companions with it. Returns the new name, or empty (and why) on failure.
//
// The companions go first: stopped half-way, the move leaves the damaged file where it was
// (found damaged again next time) and never a log beside a fresh store, which would play
// it in or delete it.
std::string SaveStore::moveAside(std::string& problem) {
    const std::string base = path_ + ".damaged-" + timestamp();
    std::string aside = base;
    for (int n = 2; isTaken(aside); ++n) aside = base + "-" + std::to_string(n);
    std::error_code ec;
    for (const char* suffix : kCompanions) {
        const std::string companion = path_ + suffix;
        if (!exists(companion)) continue;
        if (!renameFile(companion, aside + suffix, ec)) {
            problem = Log::cat("cannot move ", companion, ": ", ec.message());
            return {};
        }
    }
    if (!renameFile(path_, aside, ec)) {
        problem = ec.message();
        return {};
    }
    return aside;
}

void SaveStore::close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SaveStore::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

}  // namespace bd
