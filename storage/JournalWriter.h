#pragma once

#include "storage/JournalFile.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesk {

struct JournalTiming {
    // How long the first of a run of keystrokes waits for more before they are synced together.
    std::chrono::milliseconds keystrokeGroup{150};
    // How long a journal that failed (a full disk) waits before a step writes it afresh.
    std::chrono::milliseconds retry{10000};
};

// Writes a journal off the command's path: a command only queues its record, and a thread of the
// writer's own writes the queue and syncs it to the disk (fdatasync). A command's record is synced
// at once; keystrokes wait a little for company, so that typing does not sync at every key. The
// journal is locked (flock) while the writer has it, so that another VESK never takes it for the
// journal of a program that died.
class JournalWriter {
public:
    enum class Urgency { Command, Keystroke };
    using Timing = JournalTiming;
    // Told once, from whichever thread meets it, why the journal cannot be written; play goes on.
    using FailureHandler = std::function<void(const std::string& reason)>;
    // Told from the writer's thread the ticket of the last record now safe on the disk.
    using SyncHandler = std::function<void(std::uint64_t ticket)>;

    // Makes the journal at path, a name no file holds yet, holding only the magic.
    JournalWriter(std::string path, FailureHandler onFailure, Timing timing = {}, SyncHandler onSynced = {});
    // Writes what is queued and stops. The journal stays as a crash would leave it, unless closed.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Queues a record; returns its ticket (1, 2, ...: one per Append and per Rewrite).
    std::uint64_t Append(std::uint8_t kind, std::string payload, Urgency urgency = Urgency::Command);
    // Queues the replacement of the whole journal by these records (a fresh copy of the battle and
    // what the history holds), written beside it and renamed over it once it is on the disk. It
    // also brings a journal that failed back to work, when the disk takes it again.
    std::uint64_t Rewrite(std::vector<JournalRecord> records);
    // An empty string to build the next payload in, its room kept from a payload already
    // written: a long payload then costs no fresh memory from the system.
    std::string Buffer();
    // Waits until the record of ticket is on the disk; false when that takes longer than limit or
    // the journal failed.
    bool WaitSynced(std::uint64_t ticket, std::chrono::milliseconds limit);
    // Waits until everything queued is written and synced, or has failed.
    void Flush();
    // A clean exit: everything is written, then the journal is removed (or, where the folder no
    // longer allows that, marked as closed). Nothing is written after it.
    void Close();

    const std::string& path() const { return path_; }
    std::uint64_t Synced() const;
    // Whether the journal is being kept: false from a failure until a rewrite succeeds.
    bool Working() const;
    // How many bytes the journal holds once what is queued is written.
    std::size_t Bytes() const { return bytes_; }
    // How many times the writer synced the disk.
    std::uint64_t Syncs() const;

private:
    struct Item {
        std::uint64_t ticket = 0;
        std::uint8_t kind = 0;
        std::string payload;
        bool rewrite = false;
        std::vector<JournalRecord> records;
    };
    std::uint64_t Queue(Item item, bool urgent);
    void Run();
    void Process(std::deque<Item>& batch);
    bool ReplaceWith(const std::vector<JournalRecord>& records);
    void Fail(const std::string& reason);

    const std::string path_;
    const FailureHandler onFailure_;
    const SyncHandler onSynced_;
    const Timing timing_;
    std::size_t bytes_ = 0;
    int fd_ = -1;  // the writer's thread alone uses it once the thread runs

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable progress_;
    std::deque<Item> queue_;
    std::vector<std::string> spare_;
    std::chrono::steady_clock::time_point firstQueued_;
    bool urgent_ = false;
    bool flushWanted_ = false;
    bool stop_ = false;
    bool closed_ = false;
    bool working_ = true;
    bool failureTold_ = false;
    std::uint64_t lastTicket_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t synced_ = 0;
    std::uint64_t syncs_ = 0;
    std::thread thread_;
};

}  // namespace vesk
