#pragma once
// Whole-file reads and writes, and raw SQL, for setting up and checking store files.
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>

namespace bd::test {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the database at path through its own connection; returns SQLite's message, or
// empty on success.
inline std::string execSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string problem;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return problem;
}

}  // namespace bd::test
