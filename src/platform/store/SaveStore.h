#pragma once
// The game's save store: ints and floats under text keys, kept in one SQLite file
// (save.db) in the user's data directory. Reads are served from a map loaded at open;
// writes go to the map at once and reach the file at the next save(). Once save() returns,
// every write before it is on disk and survives the process being killed.
//
// A key holds one type: a read of the other type returns the caller's default, and a write
// of the other type replaces the entry (with a warning), so a key that was somehow stored
// with the wrong type is mended by the game's next write of it. Nothing deletes a key.
//
// One copy of the game holds the data directory (a lock on save.lock in it) and is the only
// one that writes. A second copy on the same directory reads the saved progress and plays
// with it read-only: its changes stay in memory, so it can never write a stale value over
// the first copy's.
//
// The store never fails the game: a directory that cannot be created or a file that cannot
// be opened leaves it working in memory; a write-protected file is read but not written; a
// damaged file is moved aside, kept under a timestamped name, and a fresh store starts in
// its place. Each of these is logged as an error and leaves a notice for the player.
//
// Every value read is checked against the range the game gives for its key (setRanges): a
// value outside it reads as the caller's default, with a warning. Store faults are logged
// even while the log is switched off.
//
// One store per process (instance()); tests and tools make their own on other directories.
// Not thread-safe: call it from the game thread.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bd {

class FolderLock;

class SaveStore {
public:
    // Where the saves go: to the file, nowhere but memory while the file is readable (a
    // second copy of the game, a write-protected file), or nowhere (no usable file).
    enum class Mode { Saving, ReadOnly, Memory };

    // The values one key, or one key family (every key starting with the prefix), may hold.
    struct ValueRange {
        std::string_view key;
        bool family = false;
        double min = 0;
        double max = 0;
    };

    // How long an open or a save waits for another connection's lock on the file.
    static constexpr std::chrono::milliseconds kBusyTimeout{1000};

    // Opens (or creates) dir/save.db, creating dir and its parents if missing. An empty dir
    // means "no data directory": the store works in memory.
    explicit SaveStore(std::string dir, std::chrono::milliseconds busyTimeout = kBusyTimeout);
    // Commits writes not yet saved.
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // $XDG_DATA_HOME/busdriver when XDG_DATA_HOME is absolute, else
    // $HOME/.local/share/busdriver; empty when neither gives an absolute path.
    static std::string defaultDataDir();
    // The process's store. openInstance() opens it at dir (the app's --data-dir, or
    // defaultDataDir()) and must come before the first instance() call; instance() alone
    // opens it at defaultDataDir(). Once open it stays at its directory for the process.
    static SaveStore& openInstance(const std::string& dir);
    static SaveStore& instance();

    // The ranges of the game's keys, for every store of the process; keys without one may
    // hold any value of their type (any finite float).
    static void setRanges(std::vector<ValueRange> ranges);
    // How a damaged file and its companions are renamed; tests stop it part-way to show a
    // move cut short loses nothing. Empty restores the file system's rename.
    using Renamer =
        std::function<bool(const std::string& from, const std::string& to, std::error_code& ec)>;
    static void setRenamerForTests(Renamer rename);

    int getInt(std::string_view key, int defaultValue) const;
    float getFloat(std::string_view key, float defaultValue) const;
    // A setting with a range: a stored value outside min...max (or not a number) reads as
    // the default, with a warning that is written even while the log is off. The stored
    // value is left as it is.
    int getIntWithin(std::string_view key, int defaultValue, int min, int max) const;
    float getFloatWithin(std::string_view key, float defaultValue, float min, float max) const;
    void setInt(std::string_view key, int value);
    // NaN is refused: SQLite stores it as NULL, so it could not be read back.
    void setFloat(std::string_view key, float value);
    // Writes every change since the last save in one transaction and waits for it to reach
    // the disk. A full disk is met by folding the store's log into the file and trying once
    // more. If the save still fails (logged), the changes stay pending and the next save
    // retries.
    void save();
    bool hasKey(std::string_view key) const;

    Mode mode() const { return mode_; }
    bool isPersistent() const { return mode_ == Mode::Saving; }
    // What the player should be told about their progress (it is not being kept, or a
    // damaged save was set aside), once: the first call returns it, later calls return
    // empty until something new happens. Empty when all is well.
    std::string takeNotice();
    const std::string& dataDir() const { return dir_; }
    // dataDir()/save.db; empty when there is no data directory.
    const std::string& filePath() const { return path_; }

private:
    using Value = std::variant<int, float>;
    enum class OpenResult { Ok, Damaged, ReadOnly, Failed };

    void open();
    void openReadOnly(const std::string& why, const char* notice);
    // Opens name with flags, loads it and closes it again; false (and why) when it cannot.
    bool readOnly(const std::string& name, int flags, std::string& problem);
    OpenResult tryOpen(std::string& problem);
    OpenResult checkSchema(std::string& problem);
    OpenResult load(std::string& problem);
    OpenResult query(const char* sql, const std::function<void(sqlite3_stmt*)>& onRow,
                     std::string& problem);
    std::string moveAside(std::string& problem);
    void close();
    int exec(const char* sql);
    bool writePending(std::string& problem, int& rc);
    void write(std::string_view key, Value value);
    const ValueRange* rangeOf(std::string_view key) const;
    bool inRange(std::string_view key, double value, double defaultValue) const;
    void fallBackToMemory(const std::string& why);

    std::string dir_;
    std::string path_;
    std::chrono::milliseconds busyTimeout_;
    Mode mode_ = Mode::Memory;
    std::unique_ptr<FolderLock> lock_;
    std::string notice_;
    // A failed save has been told to the player; cleared by the next save that lands.
    bool saveFailureTold_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    // Keys written since the last successful save.
    std::set<std::string, std::less<>> pending_;
    // Keys and the out-of-range values they held, warned about once each.
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace bd
