#include "storage/JournalWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace vesk {

namespace {

std::string Reason(int error, const std::string& path) {
    return std::error_code(error, std::generic_category()).message() + " (" + path + ")";
}

// Opens path for writing, emptied, under this program's lock. A link is never followed, and a
// FIFO or a device there is refused without waiting on it. -1 with errno on failure.
int OpenLocked(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat status {};
    int error = 0;
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (!S_ISREG(status.st_mode))
        error = EINVAL;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0)
        error = errno;
    if (error == 0) return fd;
    ::close(fd);
    errno = error;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A rename is on the disk only once its folder is synced. Some file systems refuse to sync a
// folder; the journal is then as safe as they make it.
void SyncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string Encoded(const std::vector<JournalRecord>& records) {
    std::string bytes(kJournalMagic);
    for (const JournalRecord& record : records) AppendRecordBytes(bytes, record.kind, record.payload);
    return bytes;
}

}  // namespace

JournalWriter::JournalWriter(std::string path, FailureHandler onFailure, Timing timing, SyncHandler onSynced)
    : path_(std::move(path)),
      onFailure_(std::move(onFailure)),
      onSynced_(std::move(onSynced)),
      timing_(timing),
      bytes_(kJournalMagic.size()) {
    struct stat status {};
    if (::lstat(path_.c_str(), &status) == 0)
        Fail(Reason(S_ISDIR(status.st_mode) ? EISDIR : EEXIST, path_));
    else
        ReplaceWith({});
    thread_ = std::thread([this] { Run(); });
}

JournalWriter::~JournalWriter() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

void JournalWriter::Fail(const std::string& reason) {
    bool tell = false;
    {
        const std::lock_guard lock(mutex_);
        working_ = false;
        tell = !std::exchange(failureTold_, true);
    }
    if (tell && onFailure_) onFailure_(reason);
}

std::uint64_t JournalWriter::Queue(Item item, bool urgent) {
    std::uint64_t ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        if (closed_) return 0;
        ticket = item.ticket = ++lastTicket_;
        if (queue_.empty()) firstQueued_ = std::chrono::steady_clock::now();
        urgent_ = urgent_ || urgent;
        queue_.push_back(std::move(item));
    }
    wake_.notify_one();
    return ticket;
}

std::uint64_t JournalWriter::Append(std::uint8_t kind, std::string payload, Urgency urgency) {
    bytes_ += RecordSize(payload.size());
    Item item;
    item.kind = kind;
    item.payload = std::move(payload);
    return Queue(std::move(item), urgency == Urgency::Command);
}

std::uint64_t JournalWriter::Rewrite(std::vector<JournalRecord> records) {
    bytes_ = kJournalMagic.size();
    for (const JournalRecord& record : records) bytes_ += RecordSize(record.payload.size());
    Item item;
    item.rewrite = true;
    item.records = std::move(records);
    return Queue(std::move(item), true);
}

void JournalWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;
        // Keystrokes alone wait for more, up to the group's time from the first of them.
        if (!urgent_ && !stop_ && !flushWanted_)
            wake_.wait_until(lock, firstQueued_ + timing_.keystrokeGroup,
                             [&] { return urgent_ || stop_ || flushWanted_; });
        std::deque<Item> batch;
        batch.swap(queue_);
        urgent_ = false;
        lock.unlock();
        Process(batch);
        lock.lock();
        // A few written payloads are kept for their room; a huge one goes back to the system.
        constexpr std::size_t kSpares = 4;
        constexpr std::size_t kMostRoom = 16 * 1024 * 1024;
        for (Item& item : batch) {
            if (item.payload.capacity() > kMostRoom) continue;
            // The roomiest are kept, so that the next whole table's step finds one.
            if (spare_.size() == kSpares) {
                auto smallest = std::min_element(spare_.begin(), spare_.end(), [](auto& a, auto& b) {
                    return a.capacity() < b.capacity();
                });
                if (smallest->capacity() >= item.payload.capacity()) continue;
                spare_.erase(smallest);
            }
            item.payload.clear();
            spare_.push_back(std::move(item.payload));
        }
        done_ = batch.back().ticket;
        const bool safe = working_;
        if (safe) synced_ = done_;
        progress_.notify_all();
        if (safe && onSynced_) {
            lock.unlock();
            onSynced_(done_);
            lock.lock();
        }
    }
}

void JournalWriter::Process(std::deque<Item>& batch) {
    // The new journal of a rewrite holds everything queued before it.
    std::size_t from = 0;
    for (std::size_t i = 0; i < batch.size(); ++i)
        if (batch[i].rewrite) from = i;
    if (batch[from].rewrite && !ReplaceWith(batch[from].records)) return;
    if (!Working()) return;
    // Short records are gathered into one write; a long one is written where it lies.
    constexpr std::size_t kLong = 64 * 1024;
    std::string gathered;
    bool written = true;
    bool any = false;
    for (std::size_t i = from; i < batch.size() && written; ++i) {
        const Item& item = batch[i];
        if (item.rewrite) continue;
        any = true;
        if (item.payload.size() < kLong) {
            AppendRecordBytes(gathered, item.kind, item.payload);
            continue;
        }
        const RecordFrame frame = FrameOf(item.kind, item.payload);
        written = WriteAll(fd_, gathered) && WriteAll(fd_, frame.head) && WriteAll(fd_, item.payload) &&
                  WriteAll(fd_, frame.tail);
        gathered.clear();
    }
    if (!any) return;
    if (!written || !WriteAll(fd_, gathered) || ::fdatasync(fd_) != 0) {
        Fail(Reason(errno, path_));
        return;
    }
    const std::lock_guard lock(mutex_);
    ++syncs_;
}

bool JournalWriter::ReplaceWith(const std::vector<JournalRecord>& records) {
    // Written whole beside the journal and renamed over it, so that a crash at any moment leaves
    // either journal complete; the new one is locked before it bears the journal's name.
    const std::string fresh = path_ + ".new";
    const int fd = OpenLocked(fresh);
    if (fd < 0) {
        Fail(Reason(errno, fresh));
        return false;
    }
    if (!WriteAll(fd, Encoded(records)) || ::fdatasync(fd) != 0 ||
        ::rename(fresh.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(fresh.c_str());
        ::close(fd);
        Fail(Reason(error, path_));
        return false;
    }
    SyncFolderOf(path_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    const std::lock_guard lock(mutex_);
    ++syncs_;
    working_ = true;
    return true;
}

std::string JournalWriter::Buffer() {
    const std::lock_guard lock(mutex_);
    if (spare_.empty()) return {};
    auto roomiest = std::max_element(spare_.begin(), spare_.end(),
                                     [](auto& a, auto& b) { return a.capacity() < b.capacity(); });
    std::string buffer = std::move(*roomiest);
    spare_.erase(roomiest);
    return buffer;
}

bool JournalWriter::WaitSynced(std::uint64_t ticket, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    progress_.wait_for(lock, limit, [&] { return done_ >= ticket; });
    return synced_ >= ticket;
}

void JournalWriter::Flush() {
    std::unique_lock lock(mutex_);
    flushWanted_ = true;
    wake_.notify_one();
    progress_.wait(lock, [&] { return done_ >= lastTicket_; });
    flushWanted_ = false;
}

void JournalWriter::Close() {
    Flush();
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (fd_ < 0) return;
    // Removed while still locked, so that no other VESK finds it in between.
    if (::unlink(path_.c_str()) != 0) {
        std::string mark;
        AppendRecordBytes(mark, kJournalClosedKind, {});
        if (WriteAll(fd_, mark)) ::fdatasync(fd_);
    }
    ::close(fd_);
    fd_ = -1;
}

std::uint64_t JournalWriter::Synced() const {
    const std::lock_guard lock(mutex_);
    return synced_;
}

bool JournalWriter::Working() const {
    const std::lock_guard lock(mutex_);
    return working_;
}

std::uint64_t JournalWriter::Syncs() const {
    const std::lock_guard lock(mutex_);
    return syncs_;
}

}  // namespace vesk
