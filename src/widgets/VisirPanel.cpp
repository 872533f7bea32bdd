/*
 * Builds the strip of view-bound spin boxes and two pointer read-out groups under a spectrum view,
 * and keeps them in step with it through signals. Spin box changes go straight to the view's
 * setters. The view's range, pointer, visibility and redraw signals come back to ShowRange,
 * ShowPointer, each pointer panel's visibility and ShowColours. Arrow clicks go through Step,
 * which reads the current code from the view's settings rather than from the widgets. Captions and
 * tool tips are registered with texts_ and filled in by ApplyLanguage.
 */
#include "widgets/VisirPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "platform/WindowsColour.h"
#include "widgets/RangeSelection.h"
#include "widgets/SpectrumView.h"

namespace zid::widgets {
namespace {

// Entry numbers handed to texts_.Add: one shared by both MHz labels, and one for the pointer
// captions, which are also given their pointer number.
constexpr int kMHzEntry = 0;
constexpr int kPointerEntry = 31;
/// The up-down's positions are code − 32767 within −32767..32767, so codes run 0..65534.
constexpr int kHighestPointerCode = 65534;

// The width is the sample text's advance in the edit's own font plus a fixed 12 pixels, so the
// frequency read-out is sized for "0000.0" and the values read-out for "0000:0000:0000".
QLineEdit* NewReadout(QWidget* parent, const char* sample) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString::fromLatin1(sample)) + 12);
    return edit;
}

// Auto-repeat keeps emitting clicked while the arrow is held, so a held arrow keeps stepping the
// pointer through Step.
QToolButton* NewArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFixedSize(18, 20);
    return button;
}

}  // namespace

// The spin boxes are made in the initializer list, once the QWidget base exists, so NewViewSpin
// can parent them to this. Their ranges start at the view's full limits, and ShowRange narrows
// them afterwards.
TVisirPanel::TVisirPanel(TSpectrumView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      minView_(NewViewSpin(view.Limits().MinLowest, view.Limits().MinHighest, "")),
      maxView_(NewViewSpin(view.Limits().MaxLowest, view.Limits().MaxHighest, "")) {
    setObjectName("VisirPanel");
    minView_->setObjectName("MinView");
    maxView_->setObjectName("MaxView");
    // The tool tips come from the translated texts, which replace NewViewSpin's empty hint each
    // time ApplyLanguage runs.
    texts_.Add([this](const QString& text) { minView_->setToolTip(text); }, common::MessageTable::T4,
               static_cast<int>(common::SuiteText::LowerViewLimit));
    texts_.Add([this](const QString& text) { maxView_->setToolTip(text); }, common::MessageTable::T4,
               static_cast<int>(common::SuiteText::UpperViewLimit));
    for (size_t i = 0; i < mhzLabels_.size(); ++i) {
        mhzLabels_[i] = new QLabel(this);
        texts_.Add(mhzLabels_[i], kMHzEntry);
    }
    // Pointer 1 fills pointers_[0] and pointer 2 fills pointers_[1], the same mapping that
    // Pointer() uses.
    BuildPointer(1);
    BuildPointer(2);

    // The lower bound and its MHz label sit on the left, the upper bound and its label on the
    // right, and the two pointer panels sit centred between equal stretches.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(minView_);
    row->addWidget(mhzLabels_[0]);
    row->addStretch(1);
    row->addWidget(pointers_[0].Panel);
    row->addSpacing(16);
    row->addWidget(pointers_[1].Panel);
    row->addStretch(1);
    row->addWidget(maxView_);
    row->addWidget(mhzLabels_[1]);

    // Keyboard tracking is off and the editors are read-only, so these fire only on arrow steps or
    // on programmatic changes. ShowRange blocks the programmatic ones so that they are not sent
    // back to the view.
    connect(minView_, &QSpinBox::valueChanged, &view_, &TSpectrumView::SetMinViewMHz);
    connect(maxView_, &QSpinBox::valueChanged, &view_, &TSpectrumView::SetMaxViewMHz);
    connect(&view_, &TSpectrumView::ViewRangeChanged, this, &TVisirPanel::ShowRange);
    connect(&view_, &TSpectrumView::PointerChanged, this, &TVisirPanel::ShowPointer);
    connect(&view_, &TSpectrumView::PointerShownChanged, this,
            [this](int pointer, bool shown) { Pointer(pointer).Panel->setVisible(shown); });
    connect(&view_, &TSpectrumView::Redrawn, this, &TVisirPanel::ShowColours);

    const common::TNdxCfg& cfg = view_.Settings();
    // The settings hold the bounds in codes. Integer division by kCodesPerMHz gives whole MHz and
    // drops any remainder.
    ShowRange(cfg.ViewMin / kCodesPerMHz, cfg.ViewMax / kCodesPerMHz);
    pointers_[0].Panel->setVisible(cfg.Visir1);
    pointers_[1].Panel->setVisible(cfg.Visir2);
    ShowColours();
    // Fills every registered text in language 0 before the panel is first shown.
    ApplyLanguage(0);
}

QSpinBox* TVisirPanel::NewViewSpin(int lowest, int highest, const char* hint) {
    auto* spin = new QSpinBox(this);
    spin->setRange(lowest, highest);
    spin->setSingleStep(kViewStepMHz);
    spin->setToolTip(QString::fromUtf8(hint));
    spin->setKeyboardTracking(false);
    // Arrows only: a typed bound would redraw on every keystroke.
    if (auto* editor = spin->findChild<QLineEdit*>())
        editor->setReadOnly(true);
    return spin;
}

void TVisirPanel::BuildPointer(int pointer) {
    // Any pointer number other than 2 lands in slot 0. The number also suffixes the object names,
    // so pointer 2 yields VisPan2, VisKrd2 and VisOrd2.
    TPointerWidgets& w = pointers_[pointer == 2 ? 1 : 0];
    const QString number = QString::number(pointer);
    w.Panel = new QWidget(this);
    w.Panel->setObjectName("VisPan" + number);
    w.Swatch = new QLabel(w.Panel);
    w.Swatch->setFixedSize(10, 10);
    w.Caption = new QLabel(w.Panel);
    w.Frequency = NewReadout(w.Panel, "0000.0");
    w.Frequency->setObjectName("VisKrd" + number);
    w.Values = NewReadout(w.Panel, "0000:0000:0000");
    w.Values->setObjectName("VisOrd" + number);
    w.Left = NewArrow(w.Panel, Qt::LeftArrow);
    w.Right = NewArrow(w.Panel, Qt::RightArrow);
    texts_.Add(w.Caption, kPointerEntry, number);

    auto* row = new QHBoxLayout(w.Panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    for (QWidget* widget : {static_cast<QWidget*>(w.Swatch), static_cast<QWidget*>(w.Caption),
                            static_cast<QWidget*>(w.Frequency), static_cast<QWidget*>(w.Values)})
        row->addWidget(widget);
    row->addSpacing(2);
    row->addWidget(w.Left);
    row->addWidget(w.Right);
    row->setSpacing(0);

    // Each lambda captures its own pointer number, so each pair of arrows steps only its own
    // pointer.
    connect(w.Left, &QToolButton::clicked, this, [this, pointer] { Step(pointer, -1); });
    connect(w.Right, &QToolButton::clicked, this, [this, pointer] { Step(pointer, +1); });
}

// A negative direction gives the left arrow; zero or any positive direction gives the right one.
QToolButton* TVisirPanel::LRVis(int pointer, int direction) const {
    return direction < 0 ? Pointer(pointer).Left : Pointer(pointer).Right;
}

// Adds the direction to the pointer's stored code and drops the step when the result leaves
// 0..kHighestPointerCode. For example, code 0 with −1 gives −1 and nothing is sent, while 65533
// with +1 gives 65534 and is sent. The read-outs change only through ShowPointer.
void TVisirPanel::Step(int pointer, int direction) {
    const common::TNdxCfg& cfg = view_.Settings();
    const int code = (pointer == 1 ? cfg.VisKoord1 : cfg.VisKoord2) + direction;
    if (code >= 0 && code <= kHighestPointerCode)
        view_.SetPointer(pointer, code);
}

void TVisirPanel::ShowRange(int minMHz, int maxMHz) {
    const QSignalBlocker blockMin(minView_);
    const QSignalBlocker blockMax(maxView_);
    const TViewLimits& limits = view_.Limits();
    // The limits are widened back to the view's full range before setValue, so a value is not
    // clamped by the narrowing left from the previous call.
    minView_->setMaximum(limits.MinHighest);
    maxView_->setMinimum(limits.MaxLowest);
    minView_->setValue(minMHz);
    maxView_->setValue(maxMHz);
    if (!limits.KeepApart)
        return;
    // Each edit's limit follows the other's value, so its arrows never reach the other bound.
    minView_->setMaximum(std::min(limits.MinHighest, maxMHz - kViewStepMHz));
    maxView_->setMinimum(std::max(limits.MaxLowest, minMHz + kViewStepMHz));
}

// The code argument is ignored; only the formatted texts the view sends are shown.
void TVisirPanel::ShowPointer(int pointer, int /*code*/, const QString& frequency, const QString& values) {
    Pointer(pointer).Frequency->setText(frequency);
    Pointer(pointer).Values->setText(values);
}

void TVisirPanel::ShowColours() {
    const common::TColorSet& colours = view_.Settings().DisplayColors;
    // The settings store colours in Windows form; FromWindowsColour turns each one into a QColor
    // for the swatch's style sheet.
    const auto paint = [](QLabel* swatch, uint32_t colour) {
        const QString style = QString("background-color: %1; border: 1px solid gray;")
                                  .arg(platform::FromWindowsColour(colour).name());
        if (swatch->styleSheet() != style)  // every full redraw comes here; restyling is not free
            swatch->setStyleSheet(style);
    };
    paint(pointers_[0].Swatch, colours.Visir1);
    paint(pointers_[1].Swatch, colours.Visir2);
}

void TVisirPanel::ApplyLanguage(int language) {
    texts_.Apply(language);
}

}  // namespace zid::widgets
