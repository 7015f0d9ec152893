#include "crash/BattleScript.h"
#include "engine/Battle.h"
#include "storage/BattleJournal.h"
#include "storage/BattleSnapshot.h"
#include "support/ChildProcess.h"
#include "support/SameBattle.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vesk {
namespace {

using test::BattleDifference;
using test::ChildProcess;

constexpr int kActions = 1000;
constexpr int kKills = 200;
constexpr int kSlots = 4;

// The last action the child reported as synced; -1 when none.
int LastSynced(const std::string& output) {
    std::istringstream lines(output);
    std::string word;
    int action = -1;
    int last = -1;
    while (lines >> word >> action)
        if (word == "synced") last = action;
    return last;
}

// One child at a time kills and checks in its own folder. The battle files of the script go
// into the same folder in the parent's run and in every child's, since the battle names them.
class Slot {
public:
    explicit Slot(unsigned seed) : seed_(seed), files_(folder_.File("files")) {}

    // Plays the script once, keeping the battle after every command or keystroke that wrote a
    // record, with the action it belongs to.
    void Record() {
        Clean();
        test::BattleScript script(files_, seed_);
        BattleJournal journal(folder_.File("running-0-1.journal"), script.battle, script.history, {});
        int action = 0;
        auto keep = [&] { states_.push_back({action, SnapshotBytes(script.battle)}); };
        keep();
        script.context.stepEnded = [&] {
            const std::uint64_t before = journal.LastTicket();
            journal.StepEnded();
            if (journal.LastTicket() != before) keep();
        };
        const auto start = std::chrono::steady_clock::now();
        for (action = 1; action <= kActions; ++action) script.PlayOne();
        journal.Close();
        // The child pauses a little after every action.
        length_ = std::chrono::steady_clock::now() - start + kActions * std::chrono::microseconds(300);
    }

    // Kills a child at a random moment and checks what its journal brings back. Returns what
    // went wrong; empty when nothing did.
    std::string KillAndCheck(std::mt19937& random) {
        Clean();
        const std::string journal = folder_.File("running-1-1.journal");
        std::filesystem::remove(journal);
        ChildProcess child(
            {VESK_BATTLE_CRASH_CHILD, files_, journal, std::to_string(seed_), std::to_string(kActions)});
        if (!child.Started()) return "the child did not start";
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(length_).count();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(us)));
        const int status = child.Kill();
        if (!WIFSIGNALED(status) && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            return "the child failed on its own, status " + std::to_string(status);
        const int synced = LastSynced(child.Output());
        if (!std::filesystem::exists(journal))
            return synced < 0 ? "" : "no journal, though action " + std::to_string(synced) + " was synced";
        const std::optional<BroughtBack> brought = BringBack(test::ReadBytes(journal));
        if (!brought) return synced < 0 ? "" : "nothing brought back after action " + std::to_string(synced);
        ++broughtBack;
        // The states from the last record of the action reported synced on.
        std::size_t first = 0;
        while (first + 1 < states_.size() && states_[first + 1].action <= synced) ++first;
        std::string nearest;
        for (std::size_t state = first; state < states_.size(); ++state) {
            Battle recorded;
            ReadSnapshot(states_[state].bytes, recorded);
            const std::string difference = BattleDifference(recorded, *brought->battle);
            if (difference.empty()) return UndoAndRedo(*brought);
            if (nearest.empty())
                nearest = "action " + std::to_string(states_[state].action) + ": " + difference;
        }
        return "the battle brought back is none after action " + std::to_string(synced) + " (" + nearest +
               ")";
    }

    int broughtBack = 0;

private:
    void Clean() {
        std::filesystem::remove_all(files_);
        std::filesystem::create_directories(files_);
    }

    // The history brought back goes back to its start and forward again as it goes back one step
    // and forward again: what was noted after the last step goes either way.
    static std::string UndoAndRedo(const BroughtBack& brought) {
        Battle once = *brought.battle;
        History onceHistory = *brought.history;
        if (!onceHistory.CanUndo()) return "";
        onceHistory.Undo(once);
        onceHistory.Redo(once);
        Battle all = *brought.battle;
        History history = *brought.history;
        const std::size_t point = history.Point();
        while (history.CanUndo()) history.Undo(all);
        history.GoTo(all, point);
        return BattleDifference(once, all).empty() ? "" : "undone and redone, the battle differs";
    }

    struct State {
        int action = 0;
        std::string bytes;
    };

    unsigned seed_;
    test::TempFolder folder_;
    std::string files_;
    std::vector<State> states_;
    std::chrono::steady_clock::duration length_{};
};

// A program killed with SIGKILL at any moment of a battle of every kind of command leaves a
// journal that brings back exactly the battle after some action, field by field and log
// included, and no earlier than the last action it had reported as synced.
TEST(BattleCrash, AKilledProgramsJournalBringsBackTheBattleAfterAnActionItSynced) {
    std::vector<std::unique_ptr<Slot>> slots;
    for (int slot = 0; slot < kSlots; ++slot)
        slots.push_back(std::make_unique<Slot>(100 + static_cast<unsigned>(slot)));
    std::vector<std::vector<std::string>> problems(kSlots);
    std::vector<std::thread> threads;
    for (int slot = 0; slot < kSlots; ++slot)
        threads.emplace_back([&, slot] {
            Slot& s = *slots[static_cast<std::size_t>(slot)];
            s.Record();
            std::mt19937 random(static_cast<unsigned>(slot) * 7919u + 1u);
            for (int kill = 0; kill < kKills / kSlots; ++kill)
                if (std::string problem = s.KillAndCheck(random); !problem.empty())
                    problems[static_cast<std::size_t>(slot)].push_back("kill " + std::to_string(kill) + ": " +
                                                                       problem);
        });
    for (std::thread& thread : threads) thread.join();
    int broughtBack = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        broughtBack += slots[static_cast<std::size_t>(slot)]->broughtBack;
        for (const std::string& problem : problems[static_cast<std::size_t>(slot)])
            ADD_FAILURE() << "slot " << slot << ", " << problem;
    }
    EXPECT_GT(broughtBack, kKills / 2) << "most kills come once the journal holds a battle";
}

}  // namespace
}  // namespace vesk
