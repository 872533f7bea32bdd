// The spectrum display drawn from its point model: sweeps at their own resolution and chunks of a
// live sweep redrawn strip by strip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QSpinBox>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/ScriptedDialogs.h"
#include "platform/WindowsColour.h"
#include "widgets/SpectrumView.h"
#include "widgets/VisirPanel.h"

namespace zid::widgets {
namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 600;
constexpr int kPoints = 8000;
constexpr int kStepKHz = 50;
constexpr int64_t kBottomKHz = 700000;
constexpr int kChunk = 41;

// The colours are configured as Windows colour values, so they are converted to QRgb before pixels
// are compared.
QRgb Rgb(uint32_t windowsColour) {
    return platform::FromWindowsColour(windowsColour).rgb();
}

/// Channel c of point i in sweep s: smooth curves with a dip that moves from sweep to sweep.
uint16_t Level(int i, int c, int sweep) {
    // A bell-shaped dip 90 points wide, centred at point 4000 + 300 × sweep. Channels 0 and 2 fall
    // in the dip and channel 1 rises, and channel 0 also carries a slow sine.
    const double dip = 1.0 / (1.0 + std::pow((i - 4000 - 300 * sweep) / 90.0, 2));
    const double levels[] = {3400 - 2200 * dip + 150 * std::sin(i / 300.0), 1200 + 1800 * dip,
                             2600 - 1500 * dip};
    return static_cast<uint16_t>(levels[c]);
}

std::vector<uint16_t> ChunkValues(int first, int count, int sweep) {
    // Three values per point, point after point, the order ApplyChunk reads.
    std::vector<uint16_t> values;
    for (int i = first; i < first + count; ++i)
        for (int c = 0; c < 3; ++c)
            values.push_back(Level(i, c, sweep));
    return values;
}

class SpectrumPointsViewTest : public testing::Test {
protected:
    void SetUp() override {
        // The view units are 0.1 MHz, so 7000 to 11000 is 700–1100 MHz.
        cfg_.ViewMin = 7000;
        cfg_.ViewMax = 11000;
        cfg_.ConnectPoints = true;
        cfg_.DisplayColors = {0x000000, 0x202020, 0x00FFFF, 0x00FF00, 0x0000FF,
                              0xFF00FF, 0x808080, 0x00C000, 0xFF0000};
        // Tests that change cfg_ after SetUp see the change take effect at their next redraw.
        view_ = Display(cfg_);
    }

    std::unique_ptr<TSpectrumView> Display(common::TNdxCfg& cfg) {
        auto view = std::make_unique<TSpectrumView>(cfg, dialogs_);
        view->resize(kWidth, kHeight);
        view->show();
        QApplication::processEvents();
        return view;
    }

    void Chunk(int first, int count, int sweep) {
        const std::vector<uint16_t> values = ChunkValues(first, count, sweep);
        view_->ApplyChunk(kBottomKHz + int64_t{first} * kStepKHz, kStepKHz, count, values);
    }

    void FullSweep(int sweep) {
        // 195 full chunks of 41 cover 7995 points, and a last chunk of 5 completes the 8000.
        for (int first = 0; first < kPoints; first += kChunk)
            Chunk(first, std::min(kChunk, kPoints - first), sweep);
    }

    /// The picture a full redraw of the same points gives, the marker rows left out.
    QImage FullRedrawOf(const TSpectrumPoints& points) {
        // The copy gives the fresh view the same settings in an object of its own, and its points
        // are set in one go rather than chunk by chunk.
        common::TNdxCfg cfg = cfg_;
        auto fresh = Display(cfg);
        std::vector<TSpectrumPoint> copy;
        for (int i = 0; i < points.Size(); ++i)
            copy.push_back(points.At(i));
        fresh->SetPoints(copy);
        fresh->Redraw();
        return AboveMarker(fresh->Image());
    }

    static QImage AboveMarker(const QImage& image) {
        // The bottom nine rows hold the chunk marker, which only the chunked view draws.
        return image.copy(0, 0, image.width(), image.height() - 9);
    }

    // Both edges of the area are included.
    int CountColour(uint32_t colour, QRect area) const {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += view_->Image().pixel(x, y) == Rgb(colour);
        return count;
    }

    common::TNdxCfg cfg_;
    platform::ScriptedDialogs dialogs_;
    std::unique_ptr<TSpectrumView> view_;
};

TEST_F(SpectrumPointsViewTest, PointsFinerThanASlotLandOnTheirOwnColumns) {
    // 5 MHz over 1000 pixels is 5 kHz per pixel, so the four points fall on columns 0, 5, 10 and
    // 15.
    cfg_.ViewMin = 9000;  // 900..905 MHz on 1000 pixels: 25 kHz are 5 pixels
    cfg_.ViewMax = 9050;
    cfg_.ConnectPoints = false;
    view_->SetPoints({{900000, 3000, 1500, 500},
                      {900025, 3000, 1500, 500},
                      {900050, 3000, 1500, 500},
                      {900075, 3000, 1500, 500}});
    view_->Redraw();
    // Without connecting lines, each point leaves exactly one pixel of each channel's colour.
    for (int x : {0, 5, 10, 15})
        EXPECT_EQ(CountColour(cfg_.DisplayColors.Fall, QRect(x, 0, 1, kHeight)), 1) << x;
    EXPECT_EQ(CountColour(cfg_.DisplayColors.Fall, QRect(0, 0, kWidth, kHeight)), 4);
    EXPECT_EQ(CountColour(cfg_.DisplayColors.Att, QRect(0, 0, kWidth, kHeight)), 4);
}

TEST_F(SpectrumPointsViewTest, AChunkRedrawsItsStripExactlyAsAFullRedrawWould) {
    cfg_.Visir1 = true;
    cfg_.VisKoord1 = 9005;  // a pointer line in the strip of the chunk below
    view_->SetPointer(1, 9005);
    FullSweep(0);
    ASSERT_EQ(view_->Points().Size(), kPoints);
    const int redraws = view_->FullRedrawCount();
    for (const int sweep : {1, 2}) {
        // Five chunks from point 4018 replace points in the middle of the sweep, for two further
        // sweeps.
        for (int first = 4018; first < 4018 + 5 * kChunk; first += kChunk) {
            Chunk(first, kChunk, sweep);
            int area = 0;
            for (const QRect& rect : view_->LastChunkRegion())
                area += rect.width() * rect.height();
            // The bound is 1000 × 600 / 40 = 15000 pixels.
            EXPECT_LT(area, kWidth * kHeight / 40) << "a strip of a few columns and the marker; " << first;
        }
        EXPECT_EQ(view_->Points().Size(), kPoints) << "the next sweep replaces, it does not append";
        EXPECT_EQ(AboveMarker(view_->Image()), FullRedrawOf(view_->Points())) << sweep;
    }
    // Chunked updates of points in order never cost a full redraw.
    EXPECT_EQ(view_->FullRedrawCount(), redraws);
    // The pointer line is redrawn inside the strip, so it survives the chunk over it.
    EXPECT_EQ(view_->Image().pixel(view_->Scale().X(9005), 100), Rgb(cfg_.DisplayColors.Visir1));
}

TEST_F(SpectrumPointsViewTest, DotsAndAChunkPastTheLastPointMatchAFullRedrawToo) {
    cfg_.ConnectPoints = false;
    Chunk(0, 3000, 0);
    // Points 2990 to 2999 exist and are replaced, and 3000 to 3030 are appended, giving 3031
    // points.
    Chunk(2990, 41, 1);  // ten points replaced, the rest appended
    EXPECT_EQ(view_->Points().Size(), 3031);
    EXPECT_EQ(view_->Points().At(3030).KHz, kBottomKHz + 3030 * kStepKHz);
    EXPECT_EQ(AboveMarker(view_->Image()), FullRedrawOf(view_->Points()));
}

TEST_F(SpectrumPointsViewTest, AChunkOfNoPointsChangesNothing) {
    Chunk(0, 100, 0);
    const QImage before = view_->Image().copy();
    const auto marker = view_->Marker();
    const std::vector<uint16_t> values = ChunkValues(100, 5, 0);
    // A count of 0 adds nothing even with 15 values at hand, and leaves the image and the marker
    // as they were.
    EXPECT_EQ(view_->ApplyChunk(kBottomKHz + 100 * kStepKHz, kStepKHz, 0, values).Count, 0);
    EXPECT_EQ(view_->Points().Size(), 100);
    EXPECT_EQ(view_->Image(), before);
    EXPECT_EQ(view_->Marker(), marker);
}

TEST_F(SpectrumPointsViewTest, TheMarkerSpansTheLastChunkAndClearLeavesAnEmptyPicture) {
    view_->Redraw();
    const QImage empty = view_->Image().copy();
    // 41 points span 2 MHz, which is columns 0 to 5 at 0.4 MHz per column. A start at 800 MHz
    // falls on column (800 − 700) / 0.4 = 250.
    Chunk(0, kChunk, 0);  // 700.00 .. 702.00 MHz: columns 0 .. 5
    ASSERT_TRUE(view_->Marker());
    EXPECT_EQ(*view_->Marker(), (TMarkerSpan{0, 5}));
    Chunk(2000, kChunk, 0);  // 800.00 .. 802.00 MHz
    EXPECT_EQ(*view_->Marker(), (TMarkerSpan{250, 255}));
    EXPECT_EQ(view_->Image().pixel(250, kHeight - 8), qRgb(255, 0, 0));
    EXPECT_EQ(view_->Image().pixel(5, kHeight - 8), Rgb(cfg_.DisplayColors.BackGround)) << "the old one went";

    // Clearing drops the points and the marker and restores the picture drawn with no points.
    view_->ClearPoints();
    EXPECT_TRUE(view_->Points().Empty());
    EXPECT_FALSE(view_->Marker());
    EXPECT_EQ(view_->Image(), empty);
    Chunk(0, kChunk, 0);
    EXPECT_EQ(view_->Points().Size(), kChunk) << "after a clear the frequencies are new again";
}

TEST_F(SpectrumPointsViewTest, PointsOutOfOrderCostAFullRedraw) {
    Chunk(100, 50, 0);
    const int redraws = view_->FullRedrawCount();
    // A chunk below the points held breaks the order, which forces one full redraw over the whole
    // widget.
    Chunk(0, 50, 0);
    EXPECT_FALSE(view_->Points().Ascending());
    EXPECT_EQ(view_->FullRedrawCount(), redraws + 1);
    EXPECT_EQ(view_->LastChunkRegion().boundingRect(), view_->rect());
}

TEST_F(SpectrumPointsViewTest, ReadoutsTakeThePointNearestToTheCode) {
    view_->SetPoints({{900000, 1834, 2210, 917}, {900080, 1000, 1001, 1002}, {900200, 5, 6, 7}});
    view_->Redraw();
    QSignalSpy spy(view_.get(), &TSpectrumView::PointerChanged);
    // Pointer codes are in 0.1 MHz: 9000 is 900.0 MHz. The readout text is the fourth signal
    // argument, and it reads " - : - : - " when no point lies within 50 kHz.
    view_->SetPointer(1, 9000);
    view_->SetPointer(1, 9001);  // 900.1 MHz: 900.08 is nearer than 900.2, and within 50 kHz
    view_->SetPointer(1, 9003);  // 900.3 MHz: nothing within 50 kHz
    ASSERT_EQ(spy.size(), 3);
    EXPECT_EQ(spy.at(0).at(3).toString(), "1834:2210:917");
    EXPECT_EQ(spy.at(1).at(3).toString(), "1000:1001:1002");
    EXPECT_EQ(spy.at(2).at(3).toString(), " - : - : - ");

    // A shown pointer reads the new values when a chunk replaces its point; others stay quiet.
    view_->ShowPointer(1, true);
    // Only a shown pointer reads new values, and only when the replaced point is the one it reads.
    view_->SetPointer(1, 9001);
    spy.clear();
    const std::vector<uint16_t> values = {2000, 2001, 2002};
    view_->ApplyChunk(900200, 25, 1, values);
    EXPECT_TRUE(spy.isEmpty()) << "900.2 MHz is not near the pointer at 900.1 MHz";
    view_->ApplyChunk(900080, 25, 1, values);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(3).toString(), "2000:2001:2002");
}

TEST_F(SpectrumPointsViewTest, ManagerLimitsKeepTheViewEditsAStepApart) {
    // With these limits the spin boxes work in MHz while cfg_ keeps 0.1 MHz: 290 becomes ViewMin
    // 2900.
    view_->SetViewLimits(kManagerViewLimits);
    TVisirPanel panel(*view_);
    view_->ShowAllSpectrum();
    EXPECT_EQ(panel.MinView()->maximum(), 400);
    EXPECT_EQ(panel.MaxView()->maximum(), 1400);
    // A maximum of 300 caps the minimum edit one step below at 290, and the 400 typed in is
    // clamped to that.
    view_->SetMaxViewMHz(300);
    EXPECT_EQ(panel.MinView()->maximum(), 290);
    panel.MinView()->setValue(400);
    EXPECT_EQ(cfg_.ViewMin, 2900);
    EXPECT_EQ(panel.MaxView()->minimum(), 300);
    // Showing the whole spectrum resets both values and lifts the minimum edit's cap back to 400.
    view_->ShowAllSpectrum();
    EXPECT_EQ(panel.MinView()->value(), 0);
    EXPECT_EQ(panel.MaxView()->value(), 1200);
    EXPECT_EQ(panel.MinView()->maximum(), 400);
}

}  // namespace
}  // namespace zid::widgets
