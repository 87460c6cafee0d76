#pragma once
// A hold on a folder for one copy of the game: an exclusive lock on a lock file in it. The
// lock is the operating system's, so it goes with the process, also when the process is
// killed; the file itself stays and is reused by the next copy.
//
// Two holds taken in one process (two stores on one folder) exclude each other as well.
#include <string>

namespace bd {

class FolderLock {
public:
    enum class State { Held, HeldElsewhere, Unavailable };

    // Tries to take the lock on dir/fileName at once, without waiting.
    FolderLock(const std::string& dir, const char* fileName);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // Why the lock is unavailable (the file cannot be opened or locked); empty otherwise.
    const std::string& problem() const { return problem_; }

private:
    State state_ = State::Unavailable;
    std::string problem_;
    int fd_ = -1;
};

}  // namespace bd
