#pragma once
// A small disk under SQLite: while it lives, every database file opened through SQLite's
// default file layer shares a budget of bytes beyond what the files held when opened, and a
// write that would grow them past it fails as a full disk does. Shrinking a file (a
// checkpoint cutting the log back, a deleted file) gives its bytes back.
#include <sqlite3.h>

#include <cstring>
#include <map>
#include <string>

namespace bd::test {

class SmallDisk {
public:
    explicit SmallDisk(sqlite3_int64 freeBytes) {
        free_ = freeBytes;
        refused_ = 0;
        sizes_.clear();
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "small-disk";
        vfs_.szOsFile = base_->szOsFile + static_cast<int>(sizeof(Extra));
        vfs_.xOpen = &SmallDisk::open;
        vfs_.xDelete = &SmallDisk::remove;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SmallDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    static sqlite3_int64 freeBytes() { return free_; }
    static void addRoom(sqlite3_int64 bytes) { free_ += bytes; }
    static int refusedWrites() { return refused_; }

private:
    // A file is SQLite's own file as its layer opened it, followed by what this layer keeps.
    struct Extra {
        sqlite3_io_methods methods;
        const sqlite3_io_methods* real;
        std::string* name;
    };

    static inline sqlite3_vfs* base_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline sqlite3_int64 free_ = 0;
    static inline int refused_ = 0;
    static inline std::map<std::string, sqlite3_int64> sizes_;

    static Extra& extra(sqlite3_file* f) {
        return *reinterpret_cast<Extra*>(reinterpret_cast<char*>(f) + base_->szOsFile);
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags,
                    int* outFlags) {
        int rc = base_->xOpen(base_, name, f, flags, outFlags);
        if (rc != SQLITE_OK || !f->pMethods) return rc;
        Extra& mine = extra(f);
        mine.real = f->pMethods;
        mine.name = new std::string(name ? name : "");
        // Every other method is the real one: the file is the real file.
        mine.methods = *mine.real;
        mine.methods.xClose = &SmallDisk::close;
        mine.methods.xWrite = &SmallDisk::write;
        mine.methods.xTruncate = &SmallDisk::truncate;
        f->pMethods = &mine.methods;
        sqlite3_int64 size = 0;
        mine.real->xFileSize(f, &size);
        sizes_[*mine.name] = size;
        return SQLITE_OK;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        auto it = sizes_.find(name);
        if (it != sizes_.end()) {
            free_ += it->second;
            sizes_.erase(it);
        }
        return base_->xDelete(base_, name, syncDir);
    }
    static int close(sqlite3_file* f) {
        Extra& mine = extra(f);
        int rc = mine.real->xClose(f);
        delete mine.name;
        mine.name = nullptr;
        return rc;
    }
    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        Extra& mine = extra(f);
        sqlite3_int64& size = sizes_[*mine.name];
        const sqlite3_int64 end = offset + amount;
        if (end > size) {
            if (end - size > free_) {
                ++refused_;
                return SQLITE_FULL;
            }
            free_ -= end - size;
            size = end;
        }
        return mine.real->xWrite(f, data, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 to) {
        Extra& mine = extra(f);
        sqlite3_int64& size = sizes_[*mine.name];
        if (to < size) {
            free_ += size - to;
            size = to;
        }
        return mine.real->xTruncate(f, to);
    }
};

}  // namespace bd::test
