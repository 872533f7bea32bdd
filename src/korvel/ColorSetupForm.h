#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

#include "common/StationSettings.h"
#include "common/TranslatedTexts.h"

class QPushButton;

namespace zid::platform {
class Dialogs;
}

namespace zid::korvel {

/// The colour window: nine coloured panels, one per colour of the spectrum display's colour set.
/// A click on a panel offers the colour dialog; OK stores the panels into the display set of the
/// settings, Cancel keeps it. The printer and picture sets are not the display's and stay as
/// they are.
class TColorSetupForm : public QDialog {
public:
    static constexpr int kColours = 9;

    /// `cfg` and `dialogs` must outlive the window; it starts in the language of `cfg`.
    TColorSetupForm(common::TNdxCfg& cfg, platform::Dialogs& dialogs, QWidget* parent = nullptr);

    /// Shows the window modally; true when the user confirmed and the display set changed hands.
    bool Execute();

    /// The panels' colours as a set (0x00BBGGRR), and the other way round.
    common::TColorSet Colours() const;
    void ShowColours(const common::TColorSet& colours);

    void ApplyLanguage(int language);

    /// OK: the panels become the display colour set.
    void accept() override;

protected:
    /// The panels take the display colour set.
    void showEvent(QShowEvent* event) override;

private:
    void PanelClick(size_t panel);
    void PaintPanel(size_t panel);

    common::TNdxCfg& cfg_;
    platform::Dialogs& dialogs_;
    common::TranslatedTexts texts_;
    std::array<QPushButton*, kColours> panels_{};
    std::array<uint32_t, kColours> colours_{};
};

}  // namespace zid::korvel
