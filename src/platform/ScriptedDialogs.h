#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace zid::platform {

/// Dialogs for tests: answers are queued beforehand and every dialog is recorded. A dialog with
/// no queued answer is cancelled (a message box answers No or Ok).
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        std::string kind;  ///< "message", "open", "save", "colour", "input"
        std::string title;
        std::string text;
    };

    void QueueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    void QueueFile(std::string path) { files_.push_back(std::move(path)); }
    void QueueColour(uint32_t colour) { colours_.push_back(colour); }
    void QueueText(std::string text) { texts_.push_back(std::move(text)); }

    const std::vector<Shown>& History() const { return history_; }
    /// Texts of the message boxes shown so far.
    std::vector<std::string> Messages() const;
    void ClearHistory() { history_.clear(); }

    MessageAnswer Message(const std::string& title, const std::string& text, MessageKind kind,
                          MessageButtons buttons) override;
    std::optional<std::string> OpenFile(const std::string& title, const std::string& directory,
                                        const std::string& filter) override;
    std::optional<std::string> SaveFile(const std::string& title, const std::string& directory,
                                        const std::string& filter, const std::string& defaultSuffix) override;
    std::optional<uint32_t> ChooseColour(uint32_t initial) override;
    std::optional<std::string> InputText(const std::string& title, const std::string& prompt,
                                         const std::string& initial) override;

private:
    std::deque<MessageAnswer> answers_;
    std::deque<std::string> files_;
    std::deque<uint32_t> colours_;
    std::deque<std::string> texts_;
    std::vector<Shown> history_;
};

}  // namespace zid::platform
