/*
 * Shows the meter's spectrum in a widget that redraws into the canvas's image and paints only the
 * damaged rectangles from it. Pointer positions, view bounds, zoom and connect points live in the
 * shared settings record, so each change writes there first and then redraws or re-places lines.
 * Read-outs leave as signals. Press picks the drag mode, move drags a pointer or tints a range,
 * and release turns a range drag into new view bounds.
 */
#include "widgets/SpectrumView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "common/TranslatedTexts.h"
#include "meter1/RegisterMap.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/WindowsColour.h"
#include "widgets/SpectrumActions.h"
#include "widgets/SpectrumReadouts.h"

namespace zid::widgets {
namespace {

const char kPictureFilter[] = "*.png (*.png);;*.bmp (*.bmp)";
constexpr int kErrorEntry = 121;
/// A pointer line is caught by the mouse within this many pixels either side.
constexpr int kCatchDistance = 3;
/// Default pointer positions lie this many codes either side of the view's middle.
constexpr int kPointerOffset = 120;
/// The cursor read-outs stop beyond this code.
constexpr int kLastCursorCode = 14000;
constexpr int kAllViewMaxMHz = 1200;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TSpectrumView::TSpectrumView(common::TNdxCfg& cfg, platform::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      cfg_(cfg),
      dialogs_(dialogs),
      canvas_(cfg),
      actions_(new TSpectrumActions(this)),
      scaleButton_(new QToolButton(this)) {
    // Mouse tracking delivers moves without a pressed button, which the cursor read-outs and
    // cursor shape need. The opaque attribute tells Qt that paintEvent covers its whole region, so
    // Qt does not erase the background first.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 80);
    scaleButton_->setDefaultAction(actions_->AViewScale);
    scaleButton_->setAutoRaise(false);
    scaleButton_->setObjectName("ScaleBtn");
    setObjectName("ScreenBox");
    BindActions();
}

void TSpectrumView::BindActions() {
    // Check marks are taken from the settings before connecting. triggered fires only on user
    // activation, but AViewScale is bound to toggled, so setting its check from code also arms or
    // disarms selection.
    const TSpectrumActions& a = *actions_;
    a.AVisir1->setChecked(cfg_.Visir1);
    a.AVisir2->setChecked(cfg_.Visir2);
    a.AConPt->setChecked(cfg_.ConnectPoints);
    connect(a.AAllView, &QAction::triggered, this, [this] { ShowAllSpectrum(); });
    connect(a.AIncScale, &QAction::triggered, this, [this] { ZoomIn(); });
    connect(a.ADecScale, &QAction::triggered, this, [this] { ZoomOut(); });
    connect(a.ARepaint, &QAction::triggered, this, [this] { Redraw(); });
    connect(a.AConPt, &QAction::triggered, this, [this](bool on) { SetConnectPoints(on); });
    connect(a.AVisir1, &QAction::triggered, this, [this](bool on) { ShowPointer(1, on); });
    connect(a.AVisir2, &QAction::triggered, this, [this](bool on) { ShowPointer(2, on); });
    connect(a.AStandVisir, &QAction::triggered, this, [this] { ShowBothPointers(); });
    connect(a.AViewScale, &QAction::toggled, this, [this](bool on) { SetRangeSelection(on); });
    connect(a.ASaveGraphAsPict, &QAction::triggered, this, [this] { SaveGraphAsPicture(); });
}

void TSpectrumView::SetSpectrum(std::span<const uint16_t> image) {
    canvas_.SetSpectrum(image);
}

TSpectrumPoints::TChange TSpectrumView::ApplyChunk(int64_t firstKHz, int stepKHz, int count,
                                                   std::span<const uint16_t> values) {
    const TSpectrumPoints::TChange change = canvas_.Points().ApplyChunk(firstKHz, stepKHz, count, values);
    // The model changes first; an empty chunk returns before any repaint, so LastChunkRegion keeps
    // the previous chunk's region.
    if (change.Count == 0)
        return change;
    QRegion touched;
    // Only ascending points confine a change to the strip of its own indices; otherwise the whole
    // box is redrawn.
    if (Points().Ascending()) {
        touched = canvas_.RedrawPoints(change.First, change.First + change.Count - 1);
    } else {
        Redraw();
        touched = rect();
    }
    // The frequencies of the points changed: those held when the chunk replaced them.
    const int64_t from = Points().At(change.First).KHz;
    const int64_t to = Points().At(change.First + change.Count - 1).KHz;
    // The marker moves over the chunk, and both its old and new places join the region.
    touched += canvas_.MoveMarkerKHz(from, to);
    lastChunk_ = touched;
    if (!touched.isEmpty())
        update(touched);
    // The bounds are ordered here because out-of-order points may put the first changed point
    // right of the last.
    RefreshPointersOver(std::min(from, to), std::max(from, to));
    return change;
}

// A pointer reads the point nearest to its code within half a code, so the read-outs of a pointer
// that close to the chunk may have changed.
void TSpectrumView::RefreshPointersOver(int64_t firstKHz, int64_t lastKHz) {
    constexpr int64_t kHalfCodeKHz = 50;
    for (int pointer : {1, 2}) {
        // Codes are 0.1 MHz, so code 9053 is 905300 kHz. A pointer within 50 kHz of the changed
        // frequencies, such as 9053 for a chunk ending at 905260 kHz, is placed again to refresh
        // its read-outs.
        const int64_t kHz = int64_t{PointerCode(pointer)} * 100;
        if (PointerShown(pointer) && kHz >= firstKHz - kHalfCodeKHz && kHz <= lastKHz + kHalfCodeKHz)
            SetPointer(pointer, PointerCode(pointer));
    }
}

void TSpectrumView::ClearPoints() {
    canvas_.Points().Clear();
    Redraw();
}

void TSpectrumView::Redraw() {
    // The canvas draws background, grid and curves at the widget's size. The shown pointers are
    // then placed again, which draws their lines and re-emits their read-outs against the new
    // data.
    canvas_.Redraw(width(), height());
    ++fullRedraws_;
    for (int pointer : {1, 2})
        if (PointerShown(pointer))
            SetPointer(pointer, PointerCode(pointer));
    update();
    emit Redrawn();
}

void TSpectrumView::DrawLivePoint(int code) {
    // Forgetting the previous point keeps a live point from being joined to the last one, so it
    // shows as a dot even with connect points on.
    canvas_.ForgetPreviousPoint();
    DrawFastPoint(code);
}

void TSpectrumView::DrawFastPoint(int code) {
    const QRect touched = canvas_.DrawPoint(code) | canvas_.MoveMarker(code);
    if (!touched.isEmpty())
        update(touched);
}

bool TSpectrumView::PointerShown(int pointer) const {
    return pointer == 1 ? cfg_.Visir1 : cfg_.Visir2;
}

uint16_t TSpectrumView::PointerCode(int pointer) const {
    return pointer == 1 ? cfg_.VisKoord1 : cfg_.VisKoord2;
}

void TSpectrumView::SetPointer(int pointer, int code) {
    // The code is kept in 16 bits: −1 is stored and shown as 65535.
    const auto position = static_cast<uint16_t>(code);
    (pointer == 1 ? cfg_.VisKoord1 : cfg_.VisKoord2) = position;
    const auto slot = canvas_.SlotAt(position);
    emit PointerChanged(pointer, position, Text(FrequencyText(position)), Text(PointerValuesText(slot)));
    // The pair read-out is emitted only while both pointers are shown; hiding one sends an empty
    // text from ShowPointer instead.
    if (cfg_.Visir1 && cfg_.Visir2)
        emit PointerPairChanged(Text(PointerPairText(cfg_.VisKoord1, cfg_.VisKoord2, language_)));
    // A hidden pointer may move (Shift-dragging its partner) but never shows its line.
    const QRect touched = canvas_.PlacePointerLine(
        pointer, PointerShown(pointer) ? std::optional<int>(position) : std::nullopt);
    if (!touched.isEmpty())
        update(touched);
}

void TSpectrumView::ShowPointer(int pointer, bool shown) {
    (pointer == 1 ? cfg_.Visir1 : cfg_.Visir2) = shown;
    (pointer == 1 ? actions_->AVisir1 : actions_->AVisir2)->setChecked(shown);
    emit PointerShownChanged(pointer, shown);
    if (!shown) {
        update(canvas_.PlacePointerLine(pointer, std::nullopt));
        emit PointerPairChanged({});
        return;
    }
    const TViewRange range = EffectiveViewRange(cfg_.ViewMin, cfg_.ViewMax);
    int code = PointerCode(pointer);
    // A pointer at or beyond either bound comes back near the middle: the view 8000..9200 puts
    // pointer 1 at 8480 and pointer 2 at 8720.
    if (code <= range.Min || code >= range.Max)
        code = (range.Min + range.Max) / 2 + (pointer == 1 ? -kPointerOffset : kPointerOffset);
    SetPointer(pointer, code);
}

void TSpectrumView::ShowBothPointers() {
    // Switching both off first clears both lines and the pair read-out, so switching on re-places
    // each pointer, moving it back into view if it stood outside.
    ShowPointer(1, false);
    ShowPointer(2, false);
    ShowPointer(1, true);
    ShowPointer(2, true);
}

void TSpectrumView::SetMinViewMHz(int mhz) {
    // Settings hold codes while the spin edits work in MHz, so the bound is clamped in MHz against
    // the other bound and converted back. Integer division drops any fraction of a MHz in the
    // other bound.
    cfg_.ViewMin = limits_.ClampMin(mhz, cfg_.ViewMax / kCodesPerMHz) * kCodesPerMHz;
    ViewChanged();
}

void TSpectrumView::SetMaxViewMHz(int mhz) {
    cfg_.ViewMax = limits_.ClampMax(mhz, cfg_.ViewMin / kCodesPerMHz) * kCodesPerMHz;
    ViewChanged();
}

void TSpectrumView::ApplyViewRange() {
    SetView(cfg_.ViewMin / kCodesPerMHz, cfg_.ViewMax / kCodesPerMHz);
}

void TSpectrumView::SetView(int minMHz, int maxMHz) {
    // Bounds that must stay apart keep the upper one; the lower one yields.
    const int max = limits_.ClampMax(maxMHz, limits_.MinLowest - kViewStepMHz);
    cfg_.ViewMin = limits_.ClampMin(minMHz, max) * kCodesPerMHz;
    cfg_.ViewMax = max * kCodesPerMHz;
    ViewChanged();
}

void TSpectrumView::ViewChanged() {
    Redraw();
    // Only the emitted values are held to the spin edits' ranges; the stored bounds stay as set.
    emit ViewRangeChanged(std::clamp(cfg_.ViewMin / kCodesPerMHz, limits_.MinLowest, limits_.MinHighest),
                          std::clamp(cfg_.ViewMax / kCodesPerMHz, limits_.MaxLowest, limits_.MaxHighest));
}

void TSpectrumView::ShowAllSpectrum() {
    // Zoom is reset before SetView, so the one redraw it triggers already uses zoom 0.
    cfg_.Zoom = 0;
    SetView(0, kAllViewMaxMHz);
}

void TSpectrumView::ZoomIn() {
    if (cfg_.Zoom < kMaxZoom)
        SetZoom(cfg_.Zoom + 1);
}

void TSpectrumView::ZoomOut() {
    if (cfg_.Zoom > 0)
        SetZoom(cfg_.Zoom - 1);
}

void TSpectrumView::SetZoom(int zoom) {
    cfg_.Zoom = static_cast<uint8_t>(zoom);
    Redraw();
}

void TSpectrumView::SetConnectPoints(bool on) {
    cfg_.ConnectPoints = on;
    actions_->AConPt->setChecked(on);
    Redraw();
}

void TSpectrumView::SetRangeSelection(bool armed) {
    // Setting the check from code keeps the action and the button in step. toggled fires only on a
    // change, so the call back into this method stops there.
    actions_->AViewScale->setChecked(armed);
    if (armed)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TSpectrumView::SavePicture(const std::string& path) const {
    const QString name = QString::fromStdString(path);
    const char* format = QFileInfo(name).suffix().compare("bmp", Qt::CaseInsensitive) == 0 ? "BMP" : "PNG";
    QSaveFile file(name);
    // QSaveFile writes aside and replaces the target only on commit, so a failed write leaves any
    // existing file as it was. The error text names the path and the reason.
    if (!file.open(QIODevice::WriteOnly) || !canvas_.Image().save(&file, format) || !file.commit())
        throw platform::FileError("Cannot write '" + path + "': " + file.errorString().toStdString());
}

void TSpectrumView::SaveGraphAsPicture() {
    if (!platform::DirectoryExists(cfg_.WorkDir))
        cfg_.WorkDir = platform::CurrentDirectory();
    const std::string title = actions_->ASaveGraphAsPict->text().toStdString();
    const auto path = dialogs_.SaveFile(title, cfg_.WorkDir, kPictureFilter, "png");
    if (!path)
        return;
    try {
        SavePicture(*path);
    } catch (const platform::FileError& error) {
        dialogs_.ShowError(common::T1(kErrorEntry, language_).toStdString(), error.what());
    }
}

void TSpectrumView::ApplyLanguage(int language) {
    language_ = language;
    actions_->ApplyLanguage(language);
    for (int pointer : {1, 2})
        if (PointerShown(pointer))
            SetPointer(pointer, PointerCode(pointer));
}

int TSpectrumView::CursorCode(int x) const {
    int code = canvas_.Scale().Code(x);
    // Snapping happens only when the register image reaches the scan step register; a shorter
    // image leaves the raw code.
    if (registers_.size() > static_cast<size_t>(meter1::reg::ScanStep))
        code = SnapToScanGrid(code, registers_[meter1::reg::ScanStart], registers_[meter1::reg::ScanStep]);
    // The mouse may leave the box while it drags; a pointer never goes below code 0.
    return std::max(code, 0);
}

bool TSpectrumView::NearPointer(int pointer, int x) const {
    const auto lineX = canvas_.PointerLineX(pointer);
    // A hidden pointer, or one whose line the canvas has not placed, never catches the mouse.
    return PointerShown(pointer) && lineX && std::abs(x - *lineX) <= kCatchDistance;
}

void TSpectrumView::mousePressEvent(QMouseEvent* event) {
    // The right button opens the pop-up menu, which takes the mouse until it closes.
    if (event->button() == Qt::RightButton)
        return;
    const int x = static_cast<int>(event->position().x());
    // Unlike CursorCode, the press code is neither snapped nor limited; a range drag is built from
    // it and the release code.
    downCode_ = canvas_.Scale().Code(x);
    lastX_ = x;
    drag_ = TDragMode::None;
    // Later checks win: pointer 2 takes the press when both lines are within reach, and an armed
    // range selection overrides both.
    if (NearPointer(1, x))
        drag_ = TDragMode::Pointer1;
    if (NearPointer(2, x))
        drag_ = TDragMode::Pointer2;
    if (actions_->AViewScale->isChecked())
        drag_ = TDragMode::Range;
}

void TSpectrumView::mouseMoveEvent(QMouseEvent* event) {
    const int x = static_cast<int>(event->position().x());
    const int code = CursorCode(x);
    // Beyond this code the move is ignored completely, including the read-outs and any drag.
    if (code > kLastCursorCode)
        return;
    ShowCursorReadouts(code);
    const bool keepDistance = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (drag_) {
        case TDragMode::Pointer1:
            DragPointer(1, code, keepDistance);
            break;
        case TDragMode::Pointer2:
            DragPointer(2, code, keepDistance);
            break;
        case TDragMode::Range:
            // Only the columns between the previous and the current x are tinted, and x then
            // becomes the new start.
            update(canvas_.TintColumns(lastX_, x));
            lastX_ = x;
            break;
        case TDragMode::None:
            UpdateCursorShape(x);
            break;
    }
}

void TSpectrumView::ShowCursorReadouts(int code) {
    emit CursorFrequencyChanged(Text(CursorFrequencyText(code, language_)));
    emit CursorValuesChanged(Text(CursorValuesText(canvas_.SlotAt(code), language_)));
}

void TSpectrumView::DragPointer(int pointer, int code, bool keepDistance) {
    const int other = pointer == 1 ? 2 : 1;
    // The step is taken before SetPointer changes the stored code: dragging pointer 1 from 9000 to
    // 9010 with Shift moves a partner at 9100 to 9110.
    const int moved = code - PointerCode(pointer);
    SetPointer(pointer, code);
    // Both pointers keep their distance; the other one wraps in 16 bits like the stored codes.
    if (keepDistance)
        SetPointer(other, static_cast<uint16_t>(PointerCode(other) + moved));
}

void TSpectrumView::UpdateCursorShape(int x) {
    if (actions_->AViewScale->isChecked())
        return;
    if (NearPointer(1, x) || NearPointer(2, x))
        setCursor(Qt::SplitHCursor);
    else
        unsetCursor();
}

void TSpectrumView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        return;
    const TDragMode drag = drag_;
    // The drag mode is cleared before acting, so a context menu that follows sees no drag.
    drag_ = TDragMode::None;
    if (drag == TDragMode::Range) {
        const int x = static_cast<int>(event->position().x());
        // The selection uses the raw codes at press and release. Disarming first restores the
        // action, the button and the cursor before the redraw.
        const TRangeSelection selection = TRangeSelection::FromDrag(downCode_, canvas_.Scale().Code(x));
        SetRangeSelection(false);
        // Always redrawn, even when the bounds stay, so the tinted band goes away.
        SetView(selection.MinViewMHz(), selection.MaxViewMHz());
    }
    unsetCursor();
}

void TSpectrumView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage& image = canvas_.Image();
    // Rectangle by rectangle: a chunk's strip and the marker it left at the far end of the sweep
    // would otherwise make one rectangle of the whole box.
    for (const QRect& area : event->region()) {
        // While the canvas has no image, the damaged area is filled with the background colour
        // from the settings.
        if (image.isNull())
            painter.fillRect(area, platform::FromWindowsColour(cfg_.DisplayColors.BackGround));
        else
            painter.drawImage(area, image, area);
    }
}

void TSpectrumView::resizeEvent(QResizeEvent* /*event*/) {
    // The scale button stays 2 pixels from the bottom right corner. The scale depends on the size,
    // so a resize always redraws.
    PlaceScaleButton();
    Redraw();
}

void TSpectrumView::PlaceScaleButton() {
    const QSize size = scaleButton_->sizeHint();
    scaleButton_->setGeometry(width() - size.width() - 2, height() - size.height() - 2, size.width(),
                              size.height());
}

void TSpectrumView::contextMenuEvent(QContextMenuEvent* event) {
    // No menu opens while a pointer drag or range drag is running.
    if (drag_ == TDragMode::None)
        actions_->PopupMenu->popup(event->globalPos());
}

}  // namespace zid::widgets
