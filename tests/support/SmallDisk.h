/*
 * Mounts a small tmpfs that a test can fill up or turn read-only. The mount needs rights the
 * process may lack, so a test must ask WhyNot() first: when it is not empty, File() names a path
 * on the ordinary file system.
 */
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace vesk::test {

// Mounts of this process alone: whatever happens to the test, nothing stays mounted on the machine.
inline std::string EnterPrivateMounts() {
    // Being static, this runs once per process; later disks get the same result, a failure
    // included.
    static const std::string why = []() -> std::string {
        if (unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
        // A new namespace can still share mount events with the old one; without this step the
        // tmpfs could appear there too.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mounts cannot be made private: ") + std::strerror(errno);
        return {};
    }();
    return why;
}

// A tiny file system of its own, so that a full disk or a read-only one can be had even by root.
class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& where, const std::string& size = "64k") : where_(where) {
        why_ = EnterPrivateMounts();
        if (!why_.empty()) return;
        std::filesystem::create_directories(where_);
        if (mount("tmpfs", where_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
            why_ = std::string("tmpfs cannot be mounted: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        // MNT_DETACH lets the unmount succeed even while a file on the disk is still open.
        if (mounted_) umount2(where_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::string& WhyNot() const { return why_; }
    std::string File(const std::string& name) const { return (where_ / name).string(); }

    // Writes until the disk refuses another byte.
    void Fill() {
        const int fd = ::open(File("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        // A short write counts as progress, so the loop ends only on 0 or an error. The default
        // 64k takes at most 16 full blocks.
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
        // Creating an empty file can still work on a full tmpfs, so the proof is the one-byte
        // write. The probe is removed afterwards, but "filler" stays and counts in EntryCount.
        const int probe = ::open(File("probe").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(probe, 0);
        EXPECT_LT(::write(probe, "x", 1), 1) << "the disk still takes bytes";
        ::close(probe);
        std::filesystem::remove(File("probe"));
    }
    bool MakeReadOnly() {
        // A remount changes the flags of the existing mount and keeps its files; it fails while
        // one is open for writing.
        return mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    int EntryCount() const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(where_)) ++count;
        return count;
    }

private:
    std::filesystem::path where_;
    std::string why_;
    bool mounted_ = false;
};

}  // namespace vesk::test
