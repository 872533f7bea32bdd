#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "common/TranslatedTexts.h"
#include "meter2/Request.h"
#include "meter2/TableImage.h"

class QLineEdit;

namespace zid::meter2 {
class TZidurivaComm2;
}

namespace zid::denvola {

class TQxManageMainForm;

/// What the manager's setup, table, input/output and loader windows share. Each is created once
/// at start, stays above the main window as its tool window and is hidden, not destroyed, when
/// closed. None reads the meter itself: the main window hands every block it reads to every
/// window (BlockRead), and the windows change the meter only by queueing on the protocol object.
class TManagerDialog : public QDialog {
public:
    /// A block of registers from `start` has arrived in `image` (the whole register image) and
    /// the main window has shown it. Each window takes the registers it shows.
    virtual void BlockRead(uint16_t start, std::span<const uint16_t> image);
    /// A calibration table image has been read from the meter.
    virtual void TableReceived(int table, const meter2::TTableImage& image);
    /// Captions in `language` (0 English, 1 Russian, 2 German, 3 Chinese).
    virtual void ApplyLanguage(int language);
    int Language() const { return language_; }
    /// A job of several queued writes is under way: the main window then keeps the queue after a
    /// link error instead of clearing it (a single lost reply would throw the job away).
    virtual bool Busy() const { return false; }

protected:
    /// `main` outlives the window; it is the window's owner.
    TManagerDialog(TQxManageMainForm& main, const char* name);

    TQxManageMainForm& Main() { return main_; }
    meter2::TZidurivaComm2& Comm();
    common::TranslatedTexts& Texts() { return texts_; }
    /// Moisture precision of the meter (ModeFlags bit 15): 0 for 0.01 %, 1 for 0.001 %.
    int Precision() const;

    /// The edit's background: the configured ChangedColor while `changed`, else the window's.
    void MarkChanged(QWidget* field, bool changed);
    /// The edit's text with "." or "," turned into the system's decimal separator, written back
    /// into the edit (the cursor stays where it was).
    static std::string NormalizedText(QLineEdit* edit);

    /// Runs `save`; a platform::ConvertError or platform::RangeError it throws ends the save with
    /// a box above this window naming the problem. Convert every field before queueing anything,
    /// so that a refused save queues nothing. Returns whether `save` ran through.
    bool RunSave(const std::function<void()>& save);
    void ShowError(const std::string& text);
    /// The failure notice of a request this window queues: `reset` puts the window back as it was
    /// before the request (captions, pending marks); when the meter has given the request up
    /// after its last try, a box above this window says so once the protocol object's event has
    /// returned. A request that ClearQueue forgot (another save, Stop) only resets. Copies share
    /// one box: pass the same notice to every write of one save.
    meter2::TFailEvent FailureNotice(std::function<void()> reset = {});

    /// The window's layout: `groups` one below the other and a "Save" button (T1.4) named
    /// `saveName` at the right below them, running `onSave`; the window keeps the size its texts
    /// need.
    void LayOutWithSave(std::initializer_list<QWidget*> groups, const char* saveName,
                        std::function<void()> onSave);

    /// Hook of the windows whose texts are built from values.
    virtual void LanguageChanged() {}

private:
    TQxManageMainForm& main_;
    common::TranslatedTexts texts_;
    int language_ = 0;
};

}  // namespace zid::denvola
