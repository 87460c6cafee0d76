#include "platform/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bd {

FolderLock::FolderLock(const std::string& dir, const char* fileName) {
    const std::string path = dir + "/" + fileName;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock needs no write access: an existing lock file in a write-protected folder
    // still serves.
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        problem_ = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return;
    }
    // flock, not fcntl: its locks belong to the open file, so a second hold in the same
    // process is refused as well.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::HeldElsewhere;
    } else {
        problem_ = std::string("cannot lock ") + path + ": " + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace bd
