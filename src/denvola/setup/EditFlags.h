#pragma once

namespace zid::denvola {

/// The edit guard of the setup dialogs whose fields both show the meter's values and take new
/// ones. Editing: the user has changed a field since the dialog opened or since the last save.
/// Pending: a save has been queued and its write not yet acknowledged. While either holds, values
/// the main window pushes are kept but not shown, so they never overwrite what the user typed or
/// what is on its way to the meter.
class TEditFlags {
public:
    /// The user changed a field.
    void Edited() { editing_ = true; }
    /// A save queued its writes; the number names this save for Acknowledged.
    unsigned Saved() {
        editing_ = false;
        pending_ = true;
        return ++saves_;
    }
    /// The write of save `save` was acknowledged. Only the latest save ends Pending: an earlier
    /// one's acknowledgement says nothing about the values still on their way. Returns whether
    /// the fields now show the meter's values as far as the dialog knows (neither flag set), so
    /// that their colours may go back to the window's.
    bool Acknowledged(unsigned save) {
        if (save == saves_)
            pending_ = false;
        return Shows();
    }
    /// The dialog opened: what was typed before is forgotten, and so is a write that never came
    /// back.
    void Opened() { editing_ = pending_ = false; }

    bool Editing() const { return editing_; }
    bool Pending() const { return pending_; }
    /// Pushed values go into the fields.
    bool Shows() const { return !editing_ && !pending_; }

private:
    bool editing_ = false;
    bool pending_ = false;
    unsigned saves_ = 0;
};

}  // namespace zid::denvola
