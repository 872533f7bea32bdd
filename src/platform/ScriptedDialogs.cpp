/*
 * Test Dialogs: each call appends a Shown record to history_, then takes the next answer from its
 * kind's queue. Open and save share one file queue.
 */
#include "platform/ScriptedDialogs.h"

namespace zid::platform {
namespace {

// Takes answers first in, first out, so they are used in the order they were queued; an empty
// queue gives nullopt.
template <typename T>
std::optional<T> Take(std::deque<T>& queue) {
    if (queue.empty())
        return std::nullopt;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

// Keeps only the "message" entries, in the order they were shown.
std::vector<std::string> ScriptedDialogs::Messages() const {
    std::vector<std::string> texts;
    for (const Shown& shown : history_)
        if (shown.kind == "message")
            texts.push_back(shown.text);
    return texts;
}

MessageAnswer ScriptedDialogs::Message(const std::string& title, const std::string& text, MessageKind,
                                       MessageButtons buttons) {
    history_.push_back({"message", title, text});
    if (auto answer = Take(answers_))
        return *answer;
    // With no queued answer, Ok gives Ok, OkCancel gives Cancel, and YesNo or YesNoCancel give No.
    return buttons == MessageButtons::Ok         ? MessageAnswer::Ok
           : buttons == MessageButtons::OkCancel ? MessageAnswer::Cancel
                                                 : MessageAnswer::No;
}

std::optional<std::string> ScriptedDialogs::OpenFile(const std::string& title, const std::string& directory,
                                                     const std::string&) {
    history_.push_back({"open", title, directory});
    return Take(files_);
}

std::optional<std::string> ScriptedDialogs::SaveFile(const std::string& title, const std::string& directory,
                                                     const std::string&, const std::string&) {
    history_.push_back({"save", title, directory});
    return Take(files_);
}

std::optional<uint32_t> ScriptedDialogs::ChooseColour(uint32_t) {
    // The record has an empty title and text because this call receives neither.
    history_.push_back({"colour", "", ""});
    return Take(colours_);
}

std::optional<std::string> ScriptedDialogs::InputText(const std::string& title, const std::string& prompt,
                                                      const std::string&) {
    history_.push_back({"input", title, prompt});
    return Take(texts_);
}

}  // namespace zid::platform
