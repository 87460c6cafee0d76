#pragma once
// The game's save store: ints and floats under text keys, kept in one SQLite file
// (save.db) in the user's data directory. Reads are served from a map loaded at open;
// writes go to the map at once and reach the file at the next save(). Once save() returns,
// every write before it is on disk and survives the process being killed.
//
// A key keeps the type of its first write: a write of the other type is refused (logged),
// and a read of the other type returns the caller's default. Nothing deletes a key.
//
// The store never fails the game: a directory that cannot be created or a file that cannot
// be opened leaves it working in memory (isPersistent() == false); a damaged file is moved
// aside, kept under a timestamped name, and a fresh store starts in its place.
//
// One store per process (instance()); tests and tools make their own on other directories.
// Not thread-safe: call it from the game thread.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace bd {

class SaveStore {
public:
    // Opens (or creates) dir/save.db, creating dir and its parents if missing. An empty dir
    // means "no data directory": the store works in memory.
    explicit SaveStore(std::string dir);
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
    // the disk. If that fails (logged), the changes stay pending and the next save retries.
    void save();
    bool hasKey(std::string_view key) const;

    bool isPersistent() const { return db_ != nullptr; }
    const std::string& dataDir() const { return dir_; }
    // dataDir()/save.db; empty when there is no data directory.
    const std::string& filePath() const { return path_; }

private:
    using Value = std::variant<int, float>;
    enum class OpenResult { Ok, Damaged, Failed };

    void open();
    OpenResult tryOpen(std::string& problem);
    OpenResult checkSchema(std::string& problem);
    OpenResult load(std::string& problem);
    OpenResult query(const char* sql, const std::function<void(sqlite3_stmt*)>& onRow,
                     std::string& problem);
    std::string moveAside(std::string& problem);
    void close();
    int exec(const char* sql);
    bool writePending(std::string& problem);
    void write(std::string_view key, Value value);

    std::string dir_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    // Keys written since the last successful save.
    std::set<std::string, std::less<>> pending_;
};

}  // namespace bd
