// Writes the journal script into the journal named on its command line, with short pauses, and
// reports on its standard output the ticket of every record synced: "synced <ticket>". Its parent
// kills it at a moment of its choosing.
#include "crash/JournalScript.h"
#include "storage/JournalWriter.h"

#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

int main(int argc, char* argv[]) {
    if (argc != 3) return 2;
    const std::string path = argv[1];
    std::mt19937 random(static_cast<unsigned>(std::stoul(argv[2])));
    vesk::JournalWriter writer(
        path, [](const std::string&) { std::_Exit(3); }, vesk::JournalTiming{},
        [](std::uint64_t ticket) {
            const std::string line = "synced " + std::to_string(ticket) + "\n";
            if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) std::_Exit(4);
        });
    for (const vesk::test::JournalScriptStep& step : vesk::test::JournalScript(1000)) {
        if (step.rewrite)
            writer.Rewrite({step.record});
        else
            writer.Append(step.record.kind, step.record.payload,
                          step.keystroke ? vesk::JournalWriter::Urgency::Keystroke
                                         : vesk::JournalWriter::Urgency::Command);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 400));
    }
    writer.Flush();
    return 0;
}
