#pragma once

#include <algorithm>
#include <cstddef>
#include <ios>
#include <istream>
#include <streambuf>
#include <string>
#include <utility>

namespace vesk::test {

// The bytes of a file as a system hands them out that can no longer read past the byte at offset
// `good`, as a failing USB stick or a dropped network share: the library's file buffer throws then,
// which a read turns into badbit, and this one does the same. With good past the end it reads to its
// end like any file. It can tell its size by seeking, as a file can, and counts what it handed out.
class FailingReadStream : public std::istream {
public:
    FailingReadStream(std::string bytes, std::size_t good)
        : std::istream(nullptr), buffer_(std::move(bytes), good) {
        rdbuf(&buffer_);
    }
    std::size_t HandedOut() const { return buffer_.handedOut; }

private:
    struct Buffer : std::streambuf {
        Buffer(std::string text, std::size_t readable) : bytes(std::move(text)), good(readable) {}

        int_type underflow() override {
            if (position >= bytes.size() && good > bytes.size()) return traits_type::eof();
            if (position >= good) throw std::ios_base::failure("the device stopped answering");
            // Small pieces, so that the failure comes exactly where it is asked for.
            const std::size_t piece = std::min({std::size_t{1000}, bytes.size() - position, good - position});
            char* start = bytes.data() + position;
            setg(start, start, start + piece);
            position += piece;
            handedOut += piece;
            return traits_type::to_int_type(*start);
        }
        pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode) override {
            const off_type unread = egptr() - gptr();
            const off_type base = from == std::ios_base::beg   ? 0
                                  : from == std::ios_base::end ? static_cast<off_type>(bytes.size())
                                                               : static_cast<off_type>(position) - unread;
            const off_type target = base + offset;
            if (target < 0 || target > static_cast<off_type>(bytes.size())) return pos_type(off_type(-1));
            setg(nullptr, nullptr, nullptr);
            position = static_cast<std::size_t>(target);
            return pos_type(target);
        }
        pos_type seekpos(pos_type target, std::ios_base::openmode which) override {
            return seekoff(off_type(target), std::ios_base::beg, which);
        }

        std::string bytes;
        std::size_t good;
        std::size_t position = 0;
        std::size_t handedOut = 0;
    };
    Buffer buffer_;
};

}  // namespace vesk::test
