/*
 * Exercises the spectrum widget end to end: drawing curves, grid, labels, extra series and the
 * scan marker into its image, mouse handling for pointers and range selection, the action set and
 * the pointer strip. The fixture gives the view a 1000 × 600 box over codes 0..12000, so one pixel
 * is 12 codes and the row formula from the scale tests applies. Colours are all distinct, so each
 * pixel tells which part drew it. Tests change the shared spectrum vector and the config after
 * construction, then redraw or trigger actions, and check pixels, emitted signals, config fields
 * and the full-redraw counter.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <vector>

#include "platform/LocaleFormats.h"
#include "platform/ScriptedDialogs.h"
#include "platform/WindowsColour.h"
#include "widgets/SpectrumActions.h"
#include "widgets/SpectrumSlot.h"
#include "widgets/SpectrumView.h"
#include "widgets/VisirPanel.h"

namespace zid::widgets {
namespace {

// With the view 0..12000 this width makes 12 codes per pixel, so code 6000 lands on column 500.
constexpr int kWidth = 1000;
constexpr int kHeight = 600;

/// Remembers the rectangles it was asked to repaint.
class TRecordingView : public TSpectrumView {
public:
    using TSpectrumView::TSpectrumView;
    std::vector<QRect> painted;

protected:
    // Records the region before the base class paints, so tests can check how much of the widget a
    // live update asked to repaint.
    void paintEvent(QPaintEvent* event) override {
        painted.push_back(event->rect());
        TSpectrumView::paintEvent(event);
    }
};

// Config colours are in Windows byte order; converting them gives the QRgb that the image pixels
// are compared against.
QRgb Rgb(uint32_t windowsColour) {
    return platform::FromWindowsColour(windowsColour).rgb();
}

class SpectrumViewTest : public testing::Test {
protected:
    // Every slot starts with code 0 and no values, so nothing is drawable until SetSlot fills one
    // in; showing the view and processing events lets the resize and show be handled before a test
    // reads the image.
    void SetUp() override {
        platform::SetCurrentLocale({});
        cfg_.ViewMin = 0;
        cfg_.ViewMax = 12000;
        // Every colour different, so a pixel tells what drew it.
        cfg_.DisplayColors = {0x000000, 0x202020, 0x00FFFF, 0x00FF00, 0x0000FF,
                              0xFF00FF, 0x808080, 0x00C000, 0xFF0000};
        cfg_.WorkDir = dir_.path().toStdString();
        spectrum_.assign(kSpectrumSlots * kValuesPerSlot, kNoValue);
        for (int code = 0; code < kSpectrumSlots; ++code)
            spectrum_[code * kValuesPerSlot] = 0;
        view_ = std::make_unique<TRecordingView>(cfg_, dialogs_);
        view_->SetSpectrum(spectrum_);
        view_->resize(kWidth, kHeight);
        view_->show();
        QApplication::processEvents();
    }

    // Writes the slot's own code into its first value too, since SetUp left every code field at 0.
    void SetSlot(int code, uint16_t falling, uint16_t reflected, uint16_t attenuation) {
        const size_t first = static_cast<size_t>(code) * kValuesPerSlot;
        spectrum_[first] = static_cast<uint16_t>(code);
        spectrum_[first + 1] = falling;
        spectrum_[first + 2] = reflected;
        spectrum_[first + 3] = attenuation;
    }

    QRgb Px(int x, int y) const { return view_->Image().pixel(x, y); }

    // QRect's right and bottom are inclusive, so the loops cover exactly area.width() ×
    // area.height() pixels.
    int CountColour(uint32_t colour, QRect area) const {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += Px(x, y) == Rgb(colour);
        return count;
    }

    /// Pixels of the red label text (Text is 0x0000FF) over the black background.
    int CountReddish(QRect area) const {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb pixel = Px(x, y);
                // Thresholds rather than exact colour, because antialiased text blends the label
                // colour into the background.
                count += qRed(pixel) > 60 && qGreen(pixel) < 30 && qBlue(pixel) < 30;
            }
        return count;
    }

    int CountColour(uint32_t colour) const { return CountColour(colour, view_->Image().rect()); }

    const common::TColorSet& Colours() const { return cfg_.DisplayColors; }
    TSpectrumActions& Actions() { return view_->Actions(); }

    QTemporaryDir dir_;
    common::TNdxCfg cfg_;
    platform::ScriptedDialogs dialogs_;
    // Tests edit this vector after SetSpectrum and expect the view to see the change; it is
    // declared before view_ so it is destroyed after the view.
    std::vector<uint16_t> spectrum_;
    std::unique_ptr<TRecordingView> view_;
};

TEST_F(SpectrumViewTest, ExtraSeriesAreDrawnByEveryRedrawUntilRemoved) {
    // Pure green has the same bytes in Windows and Qt order, so 0x00FF00 counts these pixels.
    const QColor lime(0, 255, 0);
    // A vertical line at code 6000 from count 1000 to 3000 and a marked point pair across it.
    view_->SetExtraSeries(
        {{lime, false, {{6000, 1000}, {6000, 3000}}}, {lime, true, {{3000, 500}, {9000, 500}}}});
    view_->Redraw();
    const int x = view_->Scale().X(6000);
    // The column runs from count 2800 to 1200, inside the 1000..3000 line, so its ends cannot miss
    // a pixel by rounding.
    const QRect column(x, view_->Scale().Y(2800), 1, view_->Scale().Y(1200) - view_->Scale().Y(2800));
    EXPECT_EQ(CountColour(0x00FF00, column), column.height());
    // The marked point pair draws more than a single pixel around (X(3000), Y(500)), so more than
    // 4 lime pixels must appear in the 5 × 5 box.
    EXPECT_GT(CountColour(0x00FF00, QRect(view_->Scale().X(3000) - 2, view_->Scale().Y(500) - 2, 5, 5)), 4);
    // A second redraw must draw the series again, not lose it.
    view_->Redraw();
    EXPECT_EQ(CountColour(0x00FF00, column), column.height());
    view_->SetExtraSeries({});
    view_->Redraw();
    EXPECT_EQ(CountColour(0x00FF00), 0);
}

TEST_F(SpectrumViewTest, EmptySpectrumDrawsBackgroundGridAndLabelsOnly) {
    ASSERT_EQ(view_->Image().size(), QSize(kWidth, kHeight));
    // Borders sit on columns 0 and 999, and grid lines at rows 150, 300 and 450, the quarters of
    // 600.
    EXPECT_EQ(Px(100, 100), Rgb(Colours().BackGround));
    EXPECT_EQ(Px(0, 100), Rgb(Colours().Border));
    EXPECT_EQ(Px(kWidth - 1, 100), Rgb(Colours().Border));
    for (int y : {150, 300, 450})
        EXPECT_EQ(Px(100, y), Rgb(Colours().Grid)) << y;
    // "4095" at the top right, one label just above each grid line, right-aligned 4 pixels from the
    // edge. The text is smoothed, so its pixels are counted as reddish, not as the exact colour.
    EXPECT_GT(CountReddish(QRect(kWidth - 60, 1, 56, 18)), 20);
    for (int lineY : {150, 300, 450})
        EXPECT_GT(CountReddish(QRect(kWidth - 60, lineY - 19, 56, 18)), 20) << lineY;
    // Nothing reddish outside the rightmost 60 columns, and the last 4 columns stay free, which is
    // the right alignment 4 pixels from the edge.
    EXPECT_EQ(CountReddish(QRect(0, 0, kWidth - 60, kHeight)), 0);
    EXPECT_EQ(CountReddish(QRect(kWidth - 4, 0, 4, kHeight)), 0);
    for (uint32_t curve : {Colours().Fall, Colours().Refl, Colours().Att})
        EXPECT_EQ(CountColour(curve), 0);
}

TEST_F(SpectrumViewTest, PointShowsItsThreeCurvesAtTheirPixels) {
    // Rows 160, 380 and 527 are (4095 − value) × 600 / 4096 rounded for 3000, 1500 and 500.
    SetSlot(6000, 3000, 1500, 500);
    SetSlot(3000, kNoValue, 1500, 500);  // no falling wave: not drawn at all
    view_->Redraw();
    EXPECT_EQ(Px(500, 160), Rgb(Colours().Fall));
    EXPECT_EQ(Px(500, 380), Rgb(Colours().Refl));
    EXPECT_EQ(Px(500, 527), Rgb(Colours().Att));
    // Exactly one pixel per curve shows that the slot at 3000, having no falling wave, draws none
    // of its three values.
    EXPECT_EQ(CountColour(Colours().Fall), 1);
    EXPECT_EQ(CountColour(Colours().Refl), 1);
    EXPECT_EQ(CountColour(Colours().Att), 1);
}

TEST_F(SpectrumViewTest, ZoomedOrdinatePutsLowValuesOnTheLastRowAndClipsHighOnes) {
    SetSlot(6000, 4094, 100, 5000);
    // One action and five calls make zoom 6, where 64 counts fill the box: 4094 goes to row 9, 100
    // is held at the last row 598 and 5000 lies above the box.
    view_->Actions().AIncScale->trigger();
    for (int i = 0; i < 5; ++i)
        view_->ZoomIn();
    EXPECT_EQ(Px(500, 9), Rgb(Colours().Fall));
    EXPECT_EQ(Px(500, kHeight - 2), Rgb(Colours().Refl));
    EXPECT_EQ(CountColour(Colours().Att), 0);
}

TEST_F(SpectrumViewTest, ConnectPointsJoinsTheSecondPointToAFirstAtTheLeftEdge) {
    // The second point is 12 codes later, so it falls on the next column; joined, the line from
    // count 4000 near the top to 1000 near row 453 fills hundreds of pixels in columns 0..2.
    for (int firstCode : {0, 12}) {  // the first point at x = 0, then at x = 1
        SetSlot(firstCode, 4000, kNoValue, kNoValue);
        SetSlot(firstCode + 12, 1000, kNoValue, kNoValue);
        const QRect columns(0, 0, 3, kHeight);
        // No Redraw follows, so switching the option is expected to redraw by itself.
        view_->SetConnectPoints(true);
        EXPECT_GT(CountColour(Colours().Fall, columns), 400) << firstCode;
        view_->SetConnectPoints(false);
        EXPECT_EQ(CountColour(Colours().Fall, columns), 2) << firstCode;
        // Clearing both falling values makes the slots undrawable again before the next iteration.
        SetSlot(firstCode, kNoValue, kNoValue, kNoValue);
        SetSlot(firstCode + 12, kNoValue, kNoValue, kNoValue);
    }
}

// The repaint width limit of 11 matches the marker's 11-pixel base, columns 495..505, seen in the
// marker test.
TEST_F(SpectrumViewTest, LivePointCostsNoFullRedrawAndRepaintsASmallArea) {
    SetSlot(6000, 3000, 1500, 500);
    const int redraws = view_->FullRedrawCount();
    view_->painted.clear();
    view_->DrawLivePoint(6000);
    QApplication::processEvents();
    EXPECT_EQ(view_->FullRedrawCount(), redraws);
    EXPECT_EQ(Px(500, 160), Rgb(Colours().Fall));
    EXPECT_EQ(Px(500, 527), Rgb(Colours().Att));
    ASSERT_FALSE(view_->painted.empty());
    for (const QRect& rect : view_->painted)
        EXPECT_LE(rect.width(), 11) << rect.x() << "," << rect.y() << " " << rect.width() << "x"
                                    << rect.height();
}

TEST_F(SpectrumViewTest, LivePointsStayDotsWhileFastPointsJoin) {
    // Even with joining on, live points at columns 500 and 501 must stay two single pixels.
    view_->SetConnectPoints(true);
    SetSlot(6000, 3000, kNoValue, kNoValue);
    SetSlot(6012, 1000, kNoValue, kNoValue);
    const QRect columns(499, 0, 4, kHeight);
    view_->DrawLivePoint(6000);
    view_->DrawLivePoint(6012);
    EXPECT_EQ(CountColour(Colours().Fall, columns), 2);

    SetSlot(6000, 0xFFFF, kNoValue, kNoValue);  // the redraw shows an empty view again
    SetSlot(6012, 0xFFFF, kNoValue, kNoValue);
    view_->Redraw();
    SetSlot(6000, 3000, kNoValue, kNoValue);
    SetSlot(6012, 1000, kNoValue, kNoValue);
    // Forgetting the previous point keeps the first fast point from being joined to a stale one;
    // the second fast point is then joined to it, drawing a line from row 160 down to about row
    // 453.
    view_->ResetPreviousPoint();
    view_->DrawFastPoint(6000);
    view_->DrawFastPoint(6012);
    EXPECT_GT(CountColour(Colours().Fall, columns), 200);
}

TEST_F(SpectrumViewTest, ScanMarkerFollowsTheSweepAndLeavesNoTrace) {
    // A copy, so the later comparison is against the image before any marker was drawn.
    const QImage clean = view_->Image().copy();
    const QRgb red = qRgb(255, 0, 0);
    view_->DrawLivePoint(6000);  // an empty slot: only the marker shows
    // The marker is a red shape with its tip one pixel wide at row H − 8 and its base 11 pixels
    // wide at row H − 3, centred on the code's column.
    EXPECT_EQ(Px(500, kHeight - 8), red);
    EXPECT_EQ(Px(495, kHeight - 3), red);
    EXPECT_EQ(Px(505, kHeight - 3), red);
    EXPECT_EQ(Px(494, kHeight - 3), Rgb(Colours().BackGround));
    EXPECT_EQ(Px(501, kHeight - 8), Rgb(Colours().BackGround));

    // Drawing at the same place again must leave the marker in place rather than removing it.
    view_->DrawLivePoint(6000);  // same place: stays
    EXPECT_EQ(Px(500, kHeight - 8), red);
    // Moving to 3000 (column 250) must erase the old marker at 500.
    view_->DrawLivePoint(3000);
    EXPECT_EQ(Px(250, kHeight - 8), red);
    EXPECT_EQ(Px(500, kHeight - 8), Rgb(Colours().BackGround));
    // Code 12500 is beyond the view, so the marker is removed and the image must match the copy
    // exactly.
    view_->DrawLivePoint(12500);  // beyond the view: the marker goes
    EXPECT_EQ(view_->Image(), clean);
}

TEST_F(SpectrumViewTest, FullRedrawForgetsTheMarker) {
    const QImage clean = view_->Image().copy();
    view_->DrawLivePoint(6000);
    // After Redraw the view holds no marker, so the out-of-view draw that follows has nothing to
    // remove.
    view_->Redraw();
    EXPECT_EQ(view_->Image(), clean);
    view_->DrawLivePoint(12500);  // nothing to remove: no phantom marker appears at x = 500
    EXPECT_EQ(view_->Image(), clean);
}

TEST_F(SpectrumViewTest, DraggingAPointerMovesItsLineAndReadouts) {
    cfg_.Visir1 = true;
    cfg_.VisKoord1 = 3000;
    view_->Redraw();
    EXPECT_EQ(Px(250, 100), Rgb(Colours().Visir1));
    QSignalSpy pointerSpy(view_.get(), &TSpectrumView::PointerChanged);

    // Pointer 1 is at column 250; a press 3 pixels off still catches it, and the drag to column
    // 400 sets it to 400 × 12 = 4800.
    QTest::mousePress(view_.get(), Qt::LeftButton, {}, QPoint(253, 100));
    QTest::mouseMove(view_.get(), QPoint(400, 100));
    QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, QPoint(400, 100));

    EXPECT_EQ(cfg_.VisKoord1, 4800);
    EXPECT_EQ(Px(400, 100), Rgb(Colours().Visir1));
    EXPECT_EQ(Px(250, 100), Rgb(Colours().BackGround));
    ASSERT_FALSE(pointerSpy.isEmpty());
    // PointerChanged carries the pointer number, its code, its frequency text and its values text;
    // slot 4800 is empty, so all three values read as dashes.
    const QList<QVariant> last = pointerSpy.takeLast();
    EXPECT_EQ(last.at(0).toInt(), 1);
    EXPECT_EQ(last.at(1).toInt(), 4800);
    EXPECT_EQ(last.at(2).toString(), "480.0");
    EXPECT_EQ(last.at(3).toString(), " - : - : - ");

    // Four pixels away the line is not caught.
    QTest::mousePress(view_.get(), Qt::LeftButton, {}, QPoint(404, 100));
    QTest::mouseMove(view_.get(), QPoint(600, 100));
    QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, QPoint(600, 100));
    EXPECT_EQ(cfg_.VisKoord1, 4800);
}

/// A move with Shift held and the left button down, as the desktop sends it.
void ShiftMove(QWidget* widget, QPoint position) {
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, Qt::LeftButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(widget, &move);
}

// Shift-dragging pointer 1 by 150 pixels (1800 codes) moves pointer 2 by the same 1800 codes, from
// 6000 to 7800, which is column 650.
TEST_F(SpectrumViewTest, ShiftDragKeepsThePointersDistance) {
    cfg_.Visir1 = cfg_.Visir2 = true;
    cfg_.VisKoord1 = 3000;
    cfg_.VisKoord2 = 6000;
    view_->Redraw();
    QSignalSpy pairSpy(view_.get(), &TSpectrumView::PointerPairChanged);
    QTest::mousePress(view_.get(), Qt::LeftButton, {}, QPoint(250, 100));
    ShiftMove(view_.get(), QPoint(400, 100));
    QTest::mouseRelease(view_.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(400, 100));
    EXPECT_EQ(cfg_.VisKoord1, 4800);
    EXPECT_EQ(cfg_.VisKoord2, 7800);
    EXPECT_EQ(Px(650, 100), Rgb(Colours().Visir2));
    EXPECT_EQ(Px(500, 100), Rgb(Colours().BackGround));
    ASSERT_FALSE(pairSpy.isEmpty());
    // dF = (7800 − 4800) / 10 = 300.0, the ratio 780 / 480 = 1.625 → 1.63, and the middle 630.0.
    EXPECT_EQ(pairSpy.takeLast().at(0).toString(), "dF=300.0 MHz  |  F2/F1=1.63  |  Fmid=630.0 MHz");
}

// Pointer 2 is hidden, yet the Shift drag still moves it by 1800 codes; it must not be drawn.
TEST_F(SpectrumViewTest, ShiftDragMovesAHiddenPointerWithoutShowingIt) {
    cfg_.Visir1 = true;
    cfg_.VisKoord1 = 3000;
    cfg_.VisKoord2 = 6000;
    view_->Redraw();
    QTest::mousePress(view_.get(), Qt::LeftButton, {}, QPoint(250, 100));
    ShiftMove(view_.get(), QPoint(400, 100));
    QTest::mouseRelease(view_.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(400, 100));
    EXPECT_EQ(cfg_.VisKoord2, 7800);
    EXPECT_EQ(CountColour(Colours().Visir2), 0);
}

TEST_F(SpectrumViewTest, RangeSelectionBecomesTheViewRange) {
    struct Case {
        int pressX, releaseX, viewMin, viewMax;
    };
    // Columns 100 and 300 are codes 1200 and 3600; the short drag gives 1200..1236, which widens
    // to 1200..1712 and is cut to whole MHz as 1710.
    const Case cases[] = {
        {100, 300, 1200, 3600},
        {300, 100, 1200, 3600},  // dragged leftwards
        {100, 103, 1200, 1710},  // widened to 512 codes, then down to whole MHz
    };
    for (const Case& c : cases) {
        // Each case starts from the whole spectrum, since the previous case narrowed the view.
        view_->ShowAllSpectrum();
        QSignalSpy rangeSpy(view_.get(), &TSpectrumView::ViewRangeChanged);
        Actions().AViewScale->trigger();
        ASSERT_TRUE(view_->ScaleBtn()->isChecked());
        QTest::mousePress(view_.get(), Qt::LeftButton, {}, QPoint(c.pressX, 100));
        QTest::mouseMove(view_.get(), QPoint(c.releaseX, 100));
        const int middle = (c.pressX + c.releaseX) / 2;
        // While the button is held the band between press and release is drawn in this tint.
        EXPECT_EQ(Px(middle, 10), qRgb(0xA6, 0xCA, 0xF0)) << "the dragged band is tinted";
        QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, QPoint(c.releaseX, 100));

        EXPECT_EQ(cfg_.ViewMin, c.viewMin) << c.pressX << ".." << c.releaseX;
        EXPECT_EQ(cfg_.ViewMax, c.viewMax) << c.pressX << ".." << c.releaseX;
        EXPECT_FALSE(Actions().AViewScale->isChecked());
        EXPECT_EQ(Px(middle, 10), Rgb(Colours().BackGround)) << "the band is gone";
        // Exactly one range change is emitted per selection, with the lower bound in MHz.
        ASSERT_EQ(rangeSpy.size(), 1);
        EXPECT_EQ(rangeSpy.at(0).at(0).toInt(), c.viewMin / 10);
    }
}

// Without the scale button a drag neither changes the view bounds nor draws a band.
TEST_F(SpectrumViewTest, DragWithoutTheScaleButtonLeavesTheView) {
    QTest::mousePress(view_.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view_.get(), QPoint(300, 100));
    QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(cfg_.ViewMin, 0);
    EXPECT_EQ(cfg_.ViewMax, 12000);
    EXPECT_EQ(Px(200, 10), Rgb(Colours().BackGround));
}

TEST_F(SpectrumViewTest, CursorReadoutsSnapToTheScanGrid) {
    view_->SetMinViewMHz(100);
    view_->SetMaxViewMHz(200);  // one code per pixel
    // Only registers 24 (scan start) and 26 (scan step) are set; the vector just needs to be long
    // enough to hold them.
    std::vector<uint16_t> registers(234, 0);
    registers[24] = 1000;  // scan start
    registers[26] = 50;    // scan step
    view_->SetMeterRegisters(registers);
    SetSlot(1200, 3000, 1500, kNoValue);
    QSignalSpy frequencySpy(view_.get(), &TSpectrumView::CursorFrequencyChanged);
    QSignalSpy valuesSpy(view_.get(), &TSpectrumView::CursorValuesChanged);
    // At one code per pixel, column 234 is code 1234, snapped to 1200, whose slot gives falling
    // and reflected values but no attenuation.
    QTest::mouseMove(view_.get(), QPoint(234, 100));
    ASSERT_FALSE(frequencySpy.isEmpty());
    EXPECT_EQ(frequencySpy.takeLast().at(0).toString(), "F=120.0 MHz");
    EXPECT_EQ(valuesSpy.takeLast().at(0).toString(), "AMP: 3000:1500:NO");
    // Column 900 is code 1900, which is on the grid but has an empty slot.
    QTest::mouseMove(view_.get(), QPoint(900, 100));
    EXPECT_EQ(valuesSpy.takeLast().at(0).toString(), "NO:NO:NO");
}

TEST_F(SpectrumViewTest, ZoomStaysWithinItsSteps) {
    const int redraws = view_->FullRedrawCount();
    // Eight steps up stop at zoom 6 and cost only six redraws, so a step at the limit does not
    // redraw.
    for (int i = 0; i < 8; ++i)
        Actions().AIncScale->trigger();
    EXPECT_EQ(cfg_.Zoom, 6);
    EXPECT_EQ(view_->FullRedrawCount(), redraws + 6);
    for (int i = 0; i < 8; ++i)
        Actions().ADecScale->trigger();
    EXPECT_EQ(cfg_.Zoom, 0);
    EXPECT_EQ(view_->FullRedrawCount(), redraws + 12);
    Actions().AIncScale->trigger();
    // Showing all resets both the zoom and the view range.
    Actions().AAllView->trigger();
    EXPECT_EQ(cfg_.Zoom, 0);
    EXPECT_EQ(cfg_.ViewMax, 12000);
}

TEST_F(SpectrumViewTest, ReversedOrEqualViewBoundsStillDraw) {
    SetSlot(3500, 3000, kNoValue, kNoValue);
    cfg_.ViewMin = 6000;  // as a hand-edited settings file may have it
    cfg_.ViewMax = 1000;
    // Reversed bounds draw as 1000..6000, where code 3500 is column (3500 − 1000) / 5 = 500.
    view_->Redraw();
    EXPECT_EQ(Px(500, 160), Rgb(Colours().Fall));

    SetSlot(3005, 3000, kNoValue, kNoValue);
    // Equal MHz bounds give codes 3000..3010, which puts code 3005 on the middle column.
    view_->SetMinViewMHz(300);
    view_->SetMaxViewMHz(300);
    EXPECT_EQ(cfg_.ViewMin, cfg_.ViewMax);
    EXPECT_EQ(Px(500, 160), Rgb(Colours().Fall));  // 300.0 .. 301.0 MHz across the box
}

TEST_F(SpectrumViewTest, PointerSwitchedOnOutsideTheViewComesBackIntoIt) {
    view_->SetMinViewMHz(100);
    view_->SetMaxViewMHz(200);
    cfg_.VisKoord1 = 500;
    cfg_.VisKoord2 = 1700;  // inside: stays
    // Switching pointer 1 on outside the 1000..2000 view moves it to 1380, 38 % into the view;
    // pointer 2 at 1700 is already inside and keeps its code.
    Actions().AVisir1->trigger();
    Actions().AVisir2->trigger();
    EXPECT_TRUE(cfg_.Visir1);
    EXPECT_EQ(cfg_.VisKoord1, 1380);
    EXPECT_EQ(cfg_.VisKoord2, 1700);
    // Switching pointer 1 off must remove its line from the image.
    Actions().AVisir1->trigger();
    EXPECT_FALSE(cfg_.Visir1);
    EXPECT_EQ(CountColour(Colours().Visir1), 0);

    cfg_.VisKoord2 = 3000;
    // Turning both pointers on checks both actions and brings pointer 2 from 3000 to 1620, 62 %
    // into the view.
    Actions().AStandVisir->trigger();
    EXPECT_TRUE(cfg_.Visir1 && cfg_.Visir2);
    EXPECT_TRUE(Actions().AVisir1->isChecked() && Actions().AVisir2->isChecked());
    EXPECT_EQ(cfg_.VisKoord2, 1620);
}

TEST_F(SpectrumViewTest, PointerSwitchedOnBeforeTheFirstRedrawUsesTheStoredView) {
    // The main window restores the pointers from the settings before its first show.
    cfg_.ViewMin = 1000;
    cfg_.ViewMax = 2000;
    cfg_.VisKoord1 = 500;
    // A view never shown or redrawn still places the pointer by the configured 1000..2000 range,
    // giving 1380.
    TSpectrumView hidden(cfg_, dialogs_);
    hidden.ShowPointer(1, true);
    EXPECT_EQ(cfg_.VisKoord1, 1380);
}

TEST_F(SpectrumViewTest, StripFollowsAndDrivesTheView) {
    // The strip is built on the view and follows it: pointer 1's panel appears when its action is
    // switched on, pointer 2's stays hidden.
    TVisirPanel panel(*view_);
    SetSlot(1381, 1834, 2210, 917);
    cfg_.VisKoord1 = 1380;
    Actions().AVisir1->trigger();
    EXPECT_FALSE(panel.VisPan(1)->isHidden());
    EXPECT_TRUE(panel.VisPan(2)->isHidden());
    EXPECT_EQ(panel.VisKrd(1)->text(), "138.0");
    EXPECT_EQ(panel.VisOrd(1)->text(), " - : - : - ");

    // One step right moves the pointer by one code, 1380 to 1381, and the strip then shows slot
    // 1381's values.
    panel.LRVis(1, +1)->click();
    EXPECT_EQ(cfg_.VisKoord1, 1381);
    EXPECT_EQ(panel.VisKrd(1)->text(), "138.1");
    EXPECT_EQ(panel.VisOrd(1)->text(), "1834:2210:917");

    const int redraws = view_->FullRedrawCount();
    // A spin step moves ViewMin from 0 to 100 and causes exactly one full redraw.
    panel.MinView()->stepUp();
    EXPECT_EQ(cfg_.ViewMin, 100);
    EXPECT_EQ(view_->FullRedrawCount(), redraws + 1);

    // Showing all pushes the whole range, 0..1200 MHz, back into both spins.
    view_->ShowAllSpectrum();
    EXPECT_EQ(panel.MinView()->value(), 0);
    EXPECT_EQ(panel.MaxView()->value(), 1200);
}

TEST_F(SpectrumViewTest, SavedPictureHasTheBoxSizeAndTheChosenFormat) {
    // The file format follows the extension, and the picture has the widget's size.
    for (const char* name : {"box.png", "box.bmp"}) {
        const std::string path = dir_.filePath(name).toStdString();
        view_->SavePicture(path);
        const QString file = QString::fromStdString(path);
        EXPECT_EQ(QImageReader(file).size(), view_->size()) << name;
        EXPECT_EQ(QImageReader::imageFormat(file), QString(name).section('.', 1).toLatin1()) << name;
    }
}

TEST_F(SpectrumViewTest, SaveGraphAsPictureAsksForTheFileAndReportsFailure) {
    const std::string path = dir_.filePath("graph.png").toStdString();
    // The scripted dialogs answer the save dialog with this path and record what was asked.
    dialogs_.QueueFile(path);
    Actions().ASaveGraphAsPict->trigger();
    ASSERT_EQ(dialogs_.History().size(), 1u);
    EXPECT_EQ(dialogs_.History()[0].kind, "save");
    EXPECT_EQ(dialogs_.History()[0].title, "Save graph as picture...");
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), view_->size());

    dialogs_.ClearHistory();
    // A directory that does not exist makes the save fail, which must be reported once with the
    // path in the message.
    dialogs_.QueueFile(dir_.filePath("missing/graph.png").toStdString());
    Actions().ASaveGraphAsPict->trigger();
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_NE(dialogs_.Messages()[0].find("missing/graph.png"), std::string::npos);
}

TEST_F(SpectrumViewTest, PopupMenuOffersTheViewActionsInOrder) {
    const TSpectrumActions& a = Actions();
    const QList<QAction*> items = a.PopupMenu->actions();
    ASSERT_EQ(items.size(), 10);
    // Null entries mark where a separator must stand.
    const QAction* expected[] = {a.AStandVisir, a.AVisir1, a.AVisir2,  a.AConPt, nullptr,
                                 a.AAllView,    nullptr,   a.ARepaint, nullptr,  a.ASaveGraphAsPict};
    for (int i = 0; i < items.size(); ++i) {
        if (expected[i])
            EXPECT_EQ(items[i], expected[i]) << i;
        else
            EXPECT_TRUE(items[i]->isSeparator()) << i;
    }
    // Switching language retitles the same action objects, so the menu picks up the new texts.
    view_->ApplyLanguage(1);
    EXPECT_EQ(a.AVisir2->text(), "Визир 2");
    EXPECT_EQ(a.ASaveGraphAsPict->text(), "Сохранить график как рисунок...");
    view_->ApplyLanguage(2);
    EXPECT_EQ(a.ASaveGraphAsPict->text(), "Diagramm als Bild speichern...");
}

}  // namespace
}  // namespace zid::widgets
