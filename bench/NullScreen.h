#pragma once

#include "engine/Screen.h"

#include <optional>
#include <string>

namespace vesk {

// A screen that answers every question without a person: no prompt text, no autosave file. It
// answers No, and Cancel to a question with three answers, unless it lets every battle go: then
// Yes, and No to saving first.
class NullScreen final : public Screen {
public:
    bool letGo = false;

    void Refresh() override {}
    void FocusTake() override {}
    void FocusName() override {}
    void ShowCaption(const std::string&) override {}
    void Notice(const std::string&, const std::string&) override {}
    void RuleBroken(const std::string&, const std::string&) override {}
    void FileError(const std::string&, const std::string&) override {}
    bool Ask(const std::string&, const std::string&) override { return letGo; }
    Answer AskYesNoCancel(const std::string&, const std::string&) override {
        return letGo ? Answer::No : Answer::Cancel;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void Beep() override {}
    std::optional<std::string> ChooseAutosaveFile() override { return std::nullopt; }
};

}  // namespace vesk
