// Plays the battle script with its journal, as the program keeps one, and reports on its standard
// output each action whose records are all on the disk: "synced <action>". Its parent kills it at
// a moment of its choosing. Arguments: the folder of the battle files, the journal, the seed and
// the number of actions.
#include "crash/BattleScript.h"
#include "storage/BattleJournal.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 5) return 2;
    const auto seed = static_cast<unsigned>(std::stoul(argv[3]));
    const int actions = std::stoi(argv[4]);
    vesk::test::BattleScript script(argv[1], seed);
    // The ticket of the last record of each action that wrote one, and that action.
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, int>> written;
    auto synced = [&](std::uint64_t ticket) {
        int action = -1;
        {
            const std::lock_guard lock(mutex);
            for (auto it = written.rbegin(); it != written.rend() && action < 0; ++it)
                if (it->first <= ticket) action = it->second;
        }
        const std::string line = "synced " + std::to_string(action) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) std::_Exit(4);
    };
    vesk::BattleJournal journal(
        argv[2], script.battle, script.history, [](const std::string&) { std::_Exit(3); }, {}, synced);
    script.context.stepEnded = [&] { journal.StepEnded(); };
    {
        const std::lock_guard lock(mutex);
        written.emplace_back(journal.LastTicket(), 0);
    }
    for (int action = 1; action <= actions; ++action) {
        const std::uint64_t before = journal.LastTicket();
        script.PlayOne();
        if (journal.LastTicket() != before) {
            const std::lock_guard lock(mutex);
            written.emplace_back(journal.LastTicket(), action);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    journal.writer().Flush();
    return 0;
}
