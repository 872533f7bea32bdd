#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zid::platform {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

/// Every message box, file, colour and input dialog of the windows goes through here, so that a
/// test can script the user. Filters use the form "Configuration files (*.cfg);;All files (*)".
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer Message(const std::string& title, const std::string& text, MessageKind kind,
                                  MessageButtons buttons) = 0;
    virtual std::optional<std::string> OpenFile(const std::string& title, const std::string& directory,
                                                const std::string& filter) = 0;
    /// `defaultSuffix` ("cfg") is added when the user types a name without one.
    virtual std::optional<std::string> SaveFile(const std::string& title, const std::string& directory,
                                                const std::string& filter,
                                                const std::string& defaultSuffix) = 0;
    /// Colours as 0x00BBGGRR values.
    virtual std::optional<uint32_t> ChooseColour(uint32_t initial) = 0;
    virtual std::optional<std::string> InputText(const std::string& title, const std::string& prompt,
                                                 const std::string& initial) = 0;

    /// Shorthands.
    void Inform(const std::string& title, const std::string& text) {
        Message(title, text, MessageKind::Information, MessageButtons::Ok);
    }
    void ShowError(const std::string& title, const std::string& text) {
        Message(title, text, MessageKind::Error, MessageButtons::Ok);
    }
    bool Confirm(const std::string& title, const std::string& text) {
        return Message(title, text, MessageKind::Confirmation, MessageButtons::YesNo) == MessageAnswer::Yes;
    }
};

}  // namespace zid::platform
