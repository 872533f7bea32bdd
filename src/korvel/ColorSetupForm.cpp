/*
 * Edits the display colour set through nine push buttons painted in their colours. Each row is
 * described by kPanels, including a pointer to the member of the set it edits. colours_ holds the
 * working copy: ShowColours fills it from a set and repaints, PanelClick changes one entry through
 * the colour dialog, and Colours builds a set from it. Every showing reloads colours_ from the
 * settings, so the choices of a cancelled opening are dropped; accept writes them back before
 * closing.
 */
#include "korvel/ColorSetupForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/WindowsColour.h"

namespace zid::korvel {
namespace {

constexpr int kCaption = 132;  // "Color settings"
constexpr int kPointer = 31;   // "Pointer"

/// One panel, top to bottom: its name, its label and its colour in the set.
struct TPanel {
    const char* Name;
    int Label;
    const char* Suffix;
    // A pointer to the member of TColorSet that this row edits, so one loop can read or write any
    // colour.
    uint32_t common::TColorSet::*Colour;
};

// A row's index in this table is its index into panels_ and colours_, and the table's order is the
// order of the rows on the page.
constexpr std::array<TPanel, TColorSetupForm::kColours> kPanels = {{
    {"BackGround", 133, "", &common::TColorSet::BackGround},  // "Background"
    {"Border", 134, "", &common::TColorSet::Border},          // "Edge"
    {"Graph", 135, "", &common::TColorSet::Fall},             // "Falling wave"
    {"Graph2", 136, "", &common::TColorSet::Refl},            // "Reflected wave"
    {"ADC2", 137, "", &common::TColorSet::Att},               // "Attenuation"
    {"Text", 138, "", &common::TColorSet::Text},              // "Text"
    {"Visir1", kPointer, "1", &common::TColorSet::Visir1},
    {"Visir2", kPointer, "2", &common::TColorSet::Visir2},
    {"Grid", 139, "", &common::TColorSet::Grid},  // "Grid"
}};

constexpr int kPanelWidth = 140;

}  // namespace

TColorSetupForm::TColorSetupForm(common::TNdxCfg& cfg, platform::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), cfg_(cfg), dialogs_(dialogs) {
    setObjectName("ColorSetupForm");
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    for (size_t i = 0; i < kPanels.size(); ++i) {
        const auto row = static_cast<int>(i);
        auto* label = new QLabel(page);
        texts_.Add(label, kPanels[i].Label, kPanels[i].Suffix);
        auto* panel = new QPushButton(page);
        panel->setObjectName(kPanels[i].Name);
        // The panel is not auto-default, so Enter in the dialog reaches the OK button instead of
        // opening the colour dialog on a focused panel.
        panel->setAutoDefault(false);
        panel->setMinimumWidth(kPanelWidth);
        panel->setCursor(Qt::PointingHandCursor);
        label->setBuddy(panel);
        // i is captured by value, so each button reports its own row.
        connect(panel, &QPushButton::clicked, this, [this, i] { PanelClick(i); });
        panels_[i] = panel;
        grid->addWidget(label, row, 0);
        grid->addWidget(panel, row, 1);
    }
    // The window had pages for the printer and picture colours as well; only the monitor's is in use.
    auto* pages = new QTabWidget(this);
    pages->addTab(page, QString());
    // A tab title is not a widget text, so a setter writes it into tab 0.
    texts_.Add([pages](const QString& text) { pages->setTabText(0, text); }, common::MessageTable::T4,
               static_cast<int>(common::SuiteText::Monitor));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("Buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    texts_.AddTitle(this, kCaption);
    ApplyLanguage(cfg.Language);
    ShowColours(cfg.DisplayColors);
}

bool TColorSetupForm::Execute() {
    return exec() == QDialog::Accepted;
}

void TColorSetupForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ShowColours(cfg_.DisplayColors);
}

void TColorSetupForm::accept() {
    // The set is stored before QDialog::accept, so the settings hold the new colours when exec
    // returns.
    cfg_.DisplayColors = Colours();
    QDialog::accept();
}

common::TColorSet TColorSetupForm::Colours() const {
    common::TColorSet colours;
    for (size_t i = 0; i < kPanels.size(); ++i)
        colours.*kPanels[i].Colour = colours_[i];
    return colours;
}

void TColorSetupForm::ShowColours(const common::TColorSet& colours) {
    for (size_t i = 0; i < kPanels.size(); ++i) {
        colours_[i] = colours.*kPanels[i].Colour;
        PaintPanel(i);
    }
}

void TColorSetupForm::PanelClick(size_t panel) {
    if (const std::optional<uint32_t> chosen = dialogs_.ChooseColour(colours_[panel])) {
        // Only the low 24 bits are kept; for example, 0x12345678 becomes 0x345678.
        colours_[panel] = *chosen & 0xFFFFFF;
        PaintPanel(panel);
    }
}

void TColorSetupForm::PaintPanel(size_t panel) {
    // FromWindowsColour turns the stored 0x00BBGGRR value into a colour, and its #rrggbb name goes
    // into the button's style sheet.
    panels_[panel]->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }")
            .arg(platform::FromWindowsColour(colours_[panel]).name()));
}

void TColorSetupForm::ApplyLanguage(int language) {
    texts_.Apply(language);
}

}  // namespace zid::korvel
