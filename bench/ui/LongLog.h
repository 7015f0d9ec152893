#pragma once

#include <string>

// The long combat log the viewer and printing benchmarks share: 20,000 entries of about one line.
namespace vesk::bench {

inline constexpr int kLongLogEntries = 20000;

inline std::string LongLogBody(int k) {
    return "Fred attacks Orc " + std::to_string(k % 7) + " with a broadsword and rolls " +
           std::to_string(k % 100) + ".";
}

inline std::string LongLog(int entries = kLongLogEntries) {
    std::string log;
    for (int k = 0; k < entries; ++k)
        log += "\\b " + std::to_string(k / 4) + "\\plain\\f2\\fs17 : " + LongLogBody(k) + "\\par ";
    return log;
}

}  // namespace vesk::bench
