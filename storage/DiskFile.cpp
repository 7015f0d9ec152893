#include "storage/DiskFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace vesk {

namespace fs = std::filesystem;

namespace {

using Problem = WriteFailure::Problem;

// The system's own text for an error number ("Permission denied").
std::string SystemText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    // Whether the close went through: some file systems report a failed write only here.
    bool Close() {
        if (fd_ < 0) return true;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    int fd_;
};

// "<name>.saving~<n>", the name cut short where it would pass the folder's limit for a name (255
// bytes on most disks); never inside a character of several bytes.
std::string TemporaryName(const std::string& name, int n, long limit) {
    const std::string suffix = ".saving~" + std::to_string(n);
    const long room = limit - static_cast<long>(suffix.size());
    std::size_t keep = name.size();
    if (room < static_cast<long>(keep)) {
        keep = room > 0 ? static_cast<std::size_t>(room) : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    }
    return name.substr(0, keep) + suffix;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The game master's read-only mark on a file.
bool MarkedReadOnly(const struct stat& status) {
    return S_ISREG(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::string DescribeWriteFailure(const WriteFailure& failure) {
    const std::string& file = failure.file;
    const std::string why = failure.system.empty() ? std::string() : " (" + failure.system + ")";
    switch (failure.problem) {
        case Problem::NoName:
            return "no file name was given";
        case Problem::NoFolder:
            return "the folder of " + file + " cannot be opened" + why;
        case Problem::Folder:
            return file + " is a folder";
        case Problem::NotRegular:
            return file + " is not a regular file";
        case Problem::LinksGoRound:
            return "the links at " + file + " lead to no file";
        case Problem::MarkedReadOnly:
            return file + " is marked read-only";
        case Problem::NotWritable:
            return file + " cannot be written" + why;
        case Problem::NoTemporary:
            return "no temporary file can be made beside " + file + " to save through" + why;
        case Problem::WriteFailed:
            return file + " could not be written" + why;
        case Problem::CloseFailed:
            return file + " could not be closed" + why;
        case Problem::ReplaceFailed:
            return file + " could not be replaced" + why;
        case Problem::RemoveFailed:
            return file + " could not be removed" + why;
    }
    return file;
}

std::string FileBehindLinks(const std::string& path) {
    fs::path current = path;
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) return current.string();
        const fs::path target = fs::read_symlink(current, error);
        if (error) break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return path;
}

bool WriteWholeFile(const std::string& path, std::string_view text, WriteFailure& failure, AtLink atLink) {
    failure = WriteFailure{};
    failure.stage = " opening file";
    failure.file = atLink == AtLink::ReplaceItsFile ? FileBehindLinks(path) : path;
    auto fail = [&failure](Problem problem, int error = 0) {
        failure.problem = problem;
        if (error != 0) failure.system = SystemText(error);
        return false;
    };
    if (path.empty()) return fail(Problem::NoName);

    // The type is asked of the file system, which never blocks: opening a FIFO waits for ever.
    struct stat status {};
    const bool exists = ::lstat(failure.file.c_str(), &status) == 0;
    const bool regular = exists && S_ISREG(status.st_mode);
    if (exists && S_ISLNK(status.st_mode)) {
        if (atLink == AtLink::ReplaceItsFile) return fail(Problem::LinksGoRound);
    } else if (exists && S_ISDIR(status.st_mode)) {
        return fail(Problem::Folder);
    } else if (exists && !regular) {
        return fail(Problem::NotRegular);
    } else if (regular) {
        // The game master's read-only mark is respected even where the folder would allow a rename.
        if (MarkedReadOnly(status)) return fail(Problem::MarkedReadOnly);
        const int probe =
            ::open(failure.file.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (probe < 0) return fail(Problem::NotWritable, errno);
        ::close(probe);
    }

    const fs::path target = failure.file;
    const std::string name = target.filename().string();
    const std::string folderName = target.has_parent_path() ? target.parent_path().string() : ".";
    // Everything below works on names within the folder, which the limit on a whole path never stops.
    const Descriptor folder(::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return fail(Problem::NoFolder, errno);
    long nameLimit = ::fpathconf(folder.get(), _PC_NAME_MAX);
    if (nameLimit <= 0) nameLimit = 255;

    Descriptor out;
    std::string temporary;
    for (int n = 1; out.get() < 0; ++n) {
        temporary = TemporaryName(name, n, nameLimit);
        out.Reset(::openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (out.get() < 0 && (errno != EEXIST || n == 1000)) return fail(Problem::NoTemporary, errno);
    }
    auto discard = [&](Problem problem, int error) {
        out.Close();
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return fail(problem, error);
    };
    // The new file keeps the permissions of the one it replaces.
    if (regular) ::fchmod(out.get(), status.st_mode & 07777);

    failure.stage = " writing to file";
    if (!WriteAll(out.get(), text) || ::fsync(out.get()) != 0) return discard(Problem::WriteFailed, errno);
    failure.stage = " closing file";
    if (!out.Close()) return discard(Problem::CloseFailed, errno);
    if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0)
        return discard(Problem::ReplaceFailed, errno);
    // The new name reaches the disk too; a folder that cannot be synced still holds the file.
    ::fsync(folder.get());
    return true;
}

bool RemoveFile(const std::string& path, WriteFailure& failure) {
    failure = WriteFailure{};
    failure.file = path;
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && MarkedReadOnly(status)) {
        failure.problem = Problem::MarkedReadOnly;
        return false;
    }
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    failure.problem = Problem::RemoveFailed;
    failure.system = SystemText(errno);
    return false;
}

std::unique_ptr<std::istream> OpenRegularFile(const std::string& path) {
    // Opening a FIFO waits for a writer for ever, and a device or a folder holds no file to read.
    std::error_code error;
    if (!fs::is_regular_file(fs::status(path, error))) return nullptr;
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*in) return nullptr;
    return in;
}

ByteRead ReadAtMost(std::istream& in, std::size_t limit, std::string& bytes) {
    // read() turns a failing read of the system, which the file buffer throws, into badbit.
    std::array<char, 65536> buffer;
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) return ByteRead::TooLarge;
    }
    return in.bad() ? ByteRead::Failed : ByteRead::Read;
}

std::optional<std::size_t> BytesLeft(std::istream& in) {
    const std::istream::pos_type here = in.tellg();
    if (here == std::istream::pos_type(-1) || !in.seekg(0, std::ios::end)) {
        in.clear(in.rdstate() & std::ios::badbit);
        return std::nullopt;
    }
    const std::istream::pos_type end = in.tellg();
    // A stream that cannot go back would be read from its end: that read must fail, not look empty.
    if (!in.seekg(here)) in.setstate(std::ios::badbit);
    if (end == std::istream::pos_type(-1) || end < here) return std::nullopt;
    return static_cast<std::size_t>(end - here);
}

}  // namespace vesk
