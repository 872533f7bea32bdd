/*
 * Declares the Qt-backed Dialogs. Each method blocks until the user closes its dialog, and a
 * cancel is reported as std::nullopt or MessageAnswer::Cancel.
 */
#pragma once
#include "platform/Dialogs.h"

class QWidget;

namespace zid::platform {

/// The dialogs of the desktop, each parented to the window that caused it (DialogOwner).
class QtDialogs : public Dialogs {
public:
    // Calls TrackDialogOwner, so dialogs shown through this object have an owner to attach to.
    QtDialogs();
    MessageAnswer Message(const std::string& title, const std::string& text, MessageKind kind,
                          MessageButtons buttons) override;
    std::optional<std::string> OpenFile(const std::string& title, const std::string& directory,
                                        const std::string& filter) override;
    std::optional<std::string> SaveFile(const std::string& title, const std::string& directory,
                                        const std::string& filter, const std::string& defaultSuffix) override;
    std::optional<uint32_t> ChooseColour(uint32_t initial) override;
    std::optional<std::string> InputText(const std::string& title, const std::string& prompt,
                                         const std::string& initial) override;
};

}  // namespace zid::platform
