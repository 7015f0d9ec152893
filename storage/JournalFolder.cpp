/*
 * Names new journals and finds, deletes or shelves those left behind. The lock tells them apart:
 * TakeIfLeft wins it only where no running program holds it, and the LeftJournal it returns keeps
 * the descriptor, and so the lock, until Remove, SetAside, an assignment or the destructor closes
 * it. FindLeftJournal passes the folder's candidates through that test and hands back one of them,
 * still locked.
 */
#include "storage/JournalFolder.h"

#include "storage/JournalFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace vesk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRunningPrefix = "running-";
constexpr std::string_view kJournalSuffix = ".journal";
constexpr std::string_view kKeptPrefix = "journal ";
constexpr std::string_view kKeptSuffix = ".kept";

std::string Reason(int error, const std::string& path) {
    return std::error_code(error, std::generic_category()).message() + " (" + path + ")";
}

bool Named(const std::string& name, std::string_view prefix, std::string_view suffix) {
    return name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
}

bool ReadAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal came before any byte was read, so the read is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The journal at path, when its program is gone: locked by nobody and still the file of that
// name (a running program renames a rewritten journal over it).
std::optional<LeftJournal> TakeIfLeft(const std::string& path) {
    // A link is refused, and O_NONBLOCK keeps a FIFO from holding up the open; the S_ISREG check
    // then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat held {};
    struct stat named {};
    std::string bytes;
    // The order counts: the name is looked up again only once the lock is held, so a journal
    // renamed over it between open and lock is noticed, and the bytes are read last, under the
    // lock.
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::stat(path.c_str(), &named) != 0 || !SameFile(held, named) || !ReadAll(fd, bytes)) {
        ::close(fd);
        return std::nullopt;
    }
    return LeftJournal(path, fd, std::move(bytes), held.st_mtime);
}

}  // namespace

std::string NewJournalPath(const std::string& folder, std::string& reason) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(fs::status(folder, error))) {
        // A file where the folder or one above it should be is "not a directory" either way.
        const bool fileInPlace =
            !error || error == std::errc::file_exists || error == std::errc::not_a_directory;
        reason = Reason(fileInPlace ? ENOTDIR : error.value(), folder);
        return {};
    }
    // Both rights are needed, since a journal is created in the folder under another name and then
    // renamed.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = Reason(errno, folder);
        return {};
    }
    const std::string stem = (fs::path(folder) / kRunningPrefix).string() + std::to_string(::getpid()) + "-";
    for (int n = 1;; ++n) {
        std::string path = stem + std::to_string(n) + std::string(kJournalSuffix);
        // The link itself is looked at, so a dangling one counts as taken too. Process 812 with
        // its first name in use gets "running-812-2.journal". Nothing is created here.
        if (!fs::exists(fs::symlink_status(path, error))) return path;
    }
}

LeftJournal::LeftJournal(std::string path, int fd, std::string bytes, std::time_t written)
    : path_(std::move(path)), fd_(fd), bytes_(std::move(bytes)), written_(written) {}

LeftJournal::LeftJournal(LeftJournal&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      bytes_(std::move(other.bytes_)),
      written_(other.written_) {}

LeftJournal& LeftJournal::operator=(LeftJournal&& other) noexcept {
    if (this == &other) return *this;
    // Lets go of the journal held so far; its file stays in the folder.
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    bytes_ = std::move(other.bytes_);
    written_ = other.written_;
    return *this;
}

LeftJournal::~LeftJournal() {
    if (fd_ >= 0) ::close(fd_);
}

// The names go before the lock does, so no other program can take the journal in between. With fd_
// at -1, a second call, or a SetAside after it, does nothing.
void LeftJournal::Remove() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::unlink((path_ + ".new").c_str());
    ::close(std::exchange(fd_, -1));
}

// Local time in whole seconds, so two journals can get the same name; SetAside numbers them apart.
std::string KeptJournalName(std::time_t written) {
    std::tm local{};
    ::localtime_r(&written, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H-%M-%S", &local);
    return std::string(kKeptPrefix) + date + std::string(kKeptSuffix);
}

std::string LeftJournal::SetAside() {
    if (fd_ < 0) return {};
    const fs::path folder = fs::path(path_).parent_path();
    std::error_code error;
    std::string kept = (folder / KeptJournalName(written_)).string();
    for (int n = 2; fs::exists(fs::symlink_status(kept, error)); ++n) {
        // Built afresh each round, so that numbers do not pile up: the second of a name ends in "
        // (2).kept", the third in " (3).kept".
        kept = (folder / KeptJournalName(written_)).string();
        kept.insert(kept.size() - kKeptSuffix.size(), " (" + std::to_string(n) + ")");
    }
    const bool renamed = ::rename(path_.c_str(), kept.c_str()) == 0;
    ::unlink((path_ + ".new").c_str());
    ::close(std::exchange(fd_, -1));
    // The journal then still has its running name and is no longer locked, so a later search can
    // find it again.
    if (!renamed) return {};

    // The oldest go first; a rename keeps the time a journal was last written.
    std::vector<std::pair<fs::file_time_type, fs::path>> keptOnes;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (Named(entry.path().filename().string(), kKeptPrefix, kKeptSuffix) && entry.is_regular_file(error))
            keptOnes.emplace_back(entry.last_write_time(error), entry.path());
    std::sort(keptOnes.begin(), keptOnes.end());
    // Adding on the left avoids a subtraction that would wrap with fewer than three files. Of
    // five, those at 0 and 1 go.
    for (std::size_t i = 0; i + kKeptJournals < keptOnes.size(); ++i) fs::remove(keptOnes[i].second, error);
    return kept;
}

std::optional<LeftJournal> FindLeftJournal(const std::string& folder) {
    std::error_code error;
    std::optional<LeftJournal> newest;
    // A folder that cannot be opened gives an iterator already at its end, and so no journal.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!Named(entry.path().filename().string(), kRunningPrefix, kJournalSuffix)) continue;
        std::optional<LeftJournal> left = TakeIfLeft(entry.path().string());
        if (!left) continue;
        if (ReadJournal(left->bytes()).closed) {
            left->Remove();
            continue;
        }
        // Of equal times the first one met stays. The journal that loses is destroyed, which frees
        // its lock but leaves its file.
        if (!newest || left->written() > newest->written()) newest.emplace(std::move(*left));
    }
    return newest;
}

}  // namespace vesk
