/*
 * Tests the graph window, which samples a moisture from a callback on virtual timers and keeps its
 * points, chart series and axes, together with the column decimator used when a span holds more
 * points than the chart has pixel columns. The fixture's optional moisture is read at each sample,
 * and an empty value stands for a closed port, so no point is taken. The tests cover restarting a
 * full span, decimation, averaging, clamping of scale and span, writing and reading points in a
 * configuration file, and language texts.
 */
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QValueAxis>
#include <algorithm>
#include <optional>
#include <vector>

#include "korvel/LogTestSupport.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/VirtualTimers.h"
#include "widgets/GraphDecimator.h"
#include "widgets/GraphForm.h"

namespace zid::widgets {
namespace {

/// The graph window sampling a moisture that the test sets; nothing means the port is closed.
class GraphFormTest : public korvel::logtest::LogFixture {
protected:
    // Advances virtual time by whole sample intervals; the points in the first test show one
    // sample every 0.125 s, which is 8 samples a second.
    void Samples(int count) { timers.Advance(count * TGraphForm::kSampleIntervalMs); }
    QChart* Chart() { return form.findChild<QChartView*>("GraphChart")->chart(); }
    QLineSeries* Series() { return static_cast<QLineSeries*>(Chart()->series().front()); }
    QValueAxis* Axis(Qt::Orientation orientation) {
        return static_cast<QValueAxis*>(Chart()->axes(orientation).front());
    }
    template <typename T>
    T* Child(const char* name) {
        return form.findChild<T*>(name);
    }
    /// The points as the chart draws them, once it has repainted (without a sample meanwhile).
    std::vector<TGraphPoint> Drawn() {
        // Sampling is paused over one repaint interval, so the series is redrawn with no new
        // sample taken, and then resumed.
        form.SetSampling(false);
        timers.Advance(TGraphForm::kRepaintIntervalMs);
        form.SetSampling(true);
        std::vector<TGraphPoint> points;
        for (const QPointF& point : Series()->points())
            points.push_back({point.x(), point.y()});
        return points;
    }

    platform::VirtualTimers timers;
    std::optional<double> moisture = 12.34;
    // The form takes the timers and a callback reading `moisture`; both are declared earlier, so
    // they exist before the form.
    TGraphForm form{timers, [this] { return moisture; }};
};

TEST_F(GraphFormTest, TheGraphStartsOverWhenTheTimeSpanIsFull) {
    // A 30 s span at 8 samples a second fills after 240 samples, the first at 0.125 s and the last
    // at 30.0 s.
    form.SetTimeSpan(30);
    Samples(240);
    ASSERT_EQ(form.Points().size(), 240u);
    EXPECT_EQ(form.Points().front(), (TGraphPoint{0.125, 12.34}));
    EXPECT_EQ(form.Points().back(), (TGraphPoint{30.0, 12.34}));
    moisture = 15.0;
    // The next sample clears the old points, starts again at 0.125 s and resets the sample count
    // to 1.
    Samples(1);  // the 241st sample is the first of a new graph
    EXPECT_EQ(form.Points(), (std::vector<TGraphPoint>{{0.125, 15.0}}));
    EXPECT_EQ(form.SampleCount(), 1);
    EXPECT_EQ(Drawn(), form.Points());

    Samples(7);
    // After 7 more samples, the new-graph button clears both the points and the series, and the
    // next sample starts again at 0.125 s.
    Child<QPushButton>("BtnNewGraph")->click();
    EXPECT_TRUE(form.Points().empty());
    EXPECT_EQ(Series()->count(), 0);
    Samples(1);
    EXPECT_EQ(form.Points(), (std::vector<TGraphPoint>{{0.125, 15.0}}));
}

TEST_F(GraphFormTest, ALongSpanDrawsAtMostTwoPointsAPixelColumn) {
    form.SetTimeSpan(600);
    // A 600 s span holds 600·8 = 4800 samples, so 2·4800+100 = 9700 samples fill two spans and run
    // 100 samples into a third, cycling from 12.0 to 12.6 in steps of 0.1.
    for (int i = 0; i < 2 * 600 * 8 + 100; ++i) {  // into the third span
        moisture = 12.0 + (i % 7) * 0.1;
        Samples(1);
    }
    const auto drawn = Drawn();
    EXPECT_LE(form.Points().size(), 600u * 8u);
    EXPECT_GT(drawn.size(), 0u);
    // The drawn series is bounded by two points per column, and the column count is never below
    // kDefaultColumns, even when the plot area is narrower.
    const int columns = std::max(TGraphForm::kDefaultColumns, static_cast<int>(Chart()->plotArea().width()));
    EXPECT_LE(drawn.size(), 2u * static_cast<size_t>(columns));
    // The extremes survive the decimation.
    double low = 100, high = 0;
    for (const TGraphPoint& point : drawn) {
        low = std::min(low, point.Moisture);
        high = std::max(high, point.Moisture);
    }
    EXPECT_DOUBLE_EQ(low, 12.0);
    EXPECT_DOUBLE_EQ(high, 12.6);
}

// Tests the decimator alone with Reset(10, 10). Each Add returns the index of the first shown
// point it changed, which equals the shown length when nothing changed.
TEST(GraphDecimator, KeepsTheLowestAndHighestPointOfEachColumnInTimeOrder) {
    struct Case {
        const char* name;
        std::vector<TGraphPoint> added;
        std::vector<TGraphPoint> shown;
        std::vector<size_t> changedFrom;
    };
    // Ten columns over 10 s: one column a second.
    const Case cases[] = {
        {"one a column", {{0.5, 1}, {1.5, 2}, {2.5, 3}}, {{0.5, 1}, {1.5, 2}, {2.5, 3}}, {0, 1, 2}},
        {"a rise, then nothing new", {{0.1, 5}, {0.2, 7}, {0.3, 6}}, {{0.1, 5}, {0.2, 7}}, {0, 0, 2}},
        {"high before low", {{0.1, 5}, {0.2, 9}, {0.3, 1}}, {{0.2, 9}, {0.3, 1}}, {0, 0, 0}},
        {"a new column after two points",
         {{0.1, 5}, {0.2, 9}, {1.1, 3}},
         {{0.1, 5}, {0.2, 9}, {1.1, 3}},
         {0, 0, 2}},
        {"past the span: the last column", {{9.9, 1}, {12, 2}}, {{9.9, 1}, {12, 2}}, {0, 0}},
    };
    // Traced cases: in "a rise", 6 lies between 5 and 7, so the shown list stays {5, 7} and Add
    // returns 2, its length. In "high before low", 9 then 1 are kept in time order and 5 is
    // dropped. At 12 s, past the span, the point joins 9.9 in the last column.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGraphDecimator decimator;
        decimator.Reset(10, 10);
        std::vector<size_t> changed;
        for (const TGraphPoint& point : c.added)
            changed.push_back(decimator.Add(point));
        EXPECT_EQ(decimator.Shown(), c.shown);
        EXPECT_EQ(changed, c.changedFrom);
        // Rebuilding from the whole list must give the same shown points as adding them one at a
        // time.
        decimator.Rebuild(c.added);
        EXPECT_EQ(decimator.Shown(), c.shown);
    }
}

TEST_F(GraphFormTest, NothingIsSampledWithoutAnOpenPortOrWithTheTimerStopped) {
    // An empty moisture, and then a stopped sampling timer, each take no point over 16 sample
    // intervals; resuming takes one point per interval.
    moisture.reset();
    Samples(16);
    EXPECT_TRUE(form.Points().empty());
    moisture = 5.0;
    form.SetSampling(false);
    Samples(16);
    EXPECT_TRUE(form.Points().empty());
    form.SetSampling(true);
    Samples(2);
    EXPECT_EQ(form.Points().size(), 2u);
}

TEST_F(GraphFormTest, AveragingDrawsTheMeanOfTheLastSamples) {
    form.SetAveraging(true, 2);
    EXPECT_TRUE(Child<QCheckBox>("AverageBox")->isChecked());
    EXPECT_EQ(Child<QSpinBox>("AverageEdit")->value(), 2);
    for (double value : {10.0, 20.0, 30.0}) {
        moisture = value;
        Samples(1);
    }
    // The mean is over the last 2 samples: 10, then (10+20)/2 = 15, then (20+30)/2 = 25. The
    // closed-port tick drops the history, so 50 is drawn alone.
    moisture.reset();  // a closed port: the samples before are not mixed with those after
    Samples(1);
    moisture = 50.0;
    Samples(1);
    std::vector<double> drawn;
    for (const TGraphPoint& point : form.Points())
        drawn.push_back(point.Moisture);
    EXPECT_EQ(drawn, (std::vector<double>{10.0, 15.0, 25.0, 50.0}));

    // Unchecking the box turns averaging off and disables the count field.
    Child<QCheckBox>("AverageBox")->setChecked(false);  // the user switches it off
    EXPECT_FALSE(form.AveragingEnabled());
    EXPECT_FALSE(Child<QSpinBox>("AverageEdit")->isEnabled());
}

TEST_F(GraphFormTest, ScaleAndSpanSetTheAxesAndStayInTheirRanges) {
    struct Case {
        int scale, span;
        int shownScale, shownSpan;
    };
    // Out-of-range values are clamped: scale 0 becomes 5 and 500 becomes 100, while span 10
    // becomes 30 and 9000 becomes 600; the vertical axis always starts at 0.
    for (const Case& c : std::vector<Case>{{40, 300, 40, 300}, {0, 10, 5, 30}, {500, 9000, 100, 600}}) {
        form.SetVerticalScale(c.scale);
        form.SetTimeSpan(c.span);
        EXPECT_EQ(form.VerticalScale(), c.shownScale);
        EXPECT_EQ(form.TimeSpan(), c.shownSpan);
        EXPECT_EQ(Axis(Qt::Vertical)->max(), c.shownScale);
        EXPECT_EQ(Axis(Qt::Horizontal)->max(), c.shownSpan);
        EXPECT_EQ(Axis(Qt::Vertical)->min(), 0);
    }
    // Changing the spin boxes as a user would also resizes the axes and the form's span.
    Child<QSpinBox>("VertScaleEdit")->setValue(25);  // typed by the user
    EXPECT_EQ(Axis(Qt::Vertical)->max(), 25);
    Child<QSpinBox>("MaxTimeEdit")->setValue(60);
    EXPECT_EQ(form.TimeSpan(), 60);
    EXPECT_EQ(Axis(Qt::Horizontal)->max(), 60);
}

TEST_F(GraphFormTest, PointsGoIntoAConfigurationFileAndComeBack) {
    const std::string fileName = PathOf("Conf.cfg");
    // An older file with the graph entries G0..G19 and other sections, which writing the new
    // points must not disturb.
    std::string older = "[Configuration]\r\nVersion=1\r\n[Graph]\r\n";
    for (int i = 0; i < 20; ++i)
        older += "G" + std::to_string(i) + "=" + std::to_string(i) + ",1\r\n";
    WriteFile(fileName, older + "[Image]\r\nF9000=1,2,3 \r\n");

    for (int i = 0; i < 10; ++i) {
        moisture = 10.0 + i * 0.01;
        Samples(1);
    }
    form.WritePoints(fileName);
    const platform::IniFile saved(fileName);
    // Points are written as milliseconds and moisture times 100: 0.125 s and 10.00 give
    // "125,1000", and 1.25 s and 10.09 give "1250,1009". Only G0..G9 are rewritten, so G10..G19
    // stay and the section keeps 20 keys.
    EXPECT_EQ(saved.ReadString("Graph", "G0", ""), "125,1000");
    EXPECT_EQ(saved.ReadString("Graph", "G9", ""), "1250,1009");
    EXPECT_EQ(saved.ReadString("Graph", "G10", ""), "10,1");  // an older, longer graph's tail stays
    EXPECT_EQ(saved.ReadSection("Graph").size(), 20u);
    // The untouched Image value reads back as "1,2,3", without the trailing space it was written
    // with.
    EXPECT_EQ(saved.ReadString("Image", "F9000", ""), "1,2,3");
    EXPECT_EQ(saved.ReadString("Configuration", "Version", ""), "1");

    const std::vector<TGraphPoint> sampled = form.Points();
    moisture.reset();
    // Reading takes all 20 keys: the ten sampled points come back unchanged, and the old G10 value
    // "10,1" becomes 0.010 s and 0.01.
    form.ReadPoints(fileName);
    ASSERT_EQ(form.Points().size(), 20u);
    for (size_t i = 0; i < sampled.size(); ++i) {
        EXPECT_DOUBLE_EQ(form.Points()[i].Seconds, sampled[i].Seconds);
        EXPECT_DOUBLE_EQ(form.Points()[i].Moisture, sampled[i].Moisture);
    }
    EXPECT_EQ(form.Points()[10], (TGraphPoint{0.010, 0.01}));
    EXPECT_EQ(form.SampleCount(), 10);    // reading does not touch the counter
    const int shown = Series()->count();  // the 20 points, several to a pixel column near 0 s
    EXPECT_GT(shown, 0);
    Samples(8);  // analyse mode: the graph read stays on screen
    EXPECT_EQ(Series()->count(), shown);
}

TEST_F(GraphFormTest, ABadGraphValueKeepsThePointsBeforeIt) {
    const std::string fileName = PathOf("Bad.cfg");
    // Each bad G1 value (wrong separator, one field, non-number, fraction or empty) throws
    // ConvertError after G0 was read, leaving only G0's point, 0.125 s and 12.34, in both the list
    // and the series.
    for (const char* bad : {"250;1300", "250", "x,1300", "250,13.5", ""}) {
        WriteFile(fileName, std::string("[Graph]\r\nG0=125,1234\r\nG1=") + bad + "\r\nG2=375,1250\r\n");
        EXPECT_THROW(form.ReadPoints(fileName), platform::ConvertError) << bad;
        EXPECT_EQ(form.Points(), (std::vector<TGraphPoint>{{0.125, 12.34}})) << bad;
        EXPECT_EQ(Series()->count(), 1) << bad;
    }
    // A key not made of G and a number also throws, while a file without a Graph section reads as
    // an empty graph.
    WriteFile(fileName, "[Graph]\r\nGx=125,1234\r\n");
    EXPECT_THROW(form.ReadPoints(fileName), platform::ConvertError);
    WriteFile(fileName, "[Configuration]\r\nVersion=1\r\n");
    form.ReadPoints(fileName);  // no graph at all: an empty one
    EXPECT_TRUE(form.Points().empty());
}

TEST_F(GraphFormTest, TextsFollowTheLanguageAndClosingOnlyHides) {
    // Language 0 gives the English texts checked below, and language 1 gives a different,
    // non-empty title; the window stays on top.
    form.ApplyLanguage(0);
    EXPECT_EQ(form.windowTitle(), "Moisture graph");
    EXPECT_EQ(Child<QPushButton>("BtnNewGraph")->text(), "Start New");
    EXPECT_EQ(Child<QSpinBox>("MaxTimeEdit")->toolTip(), "Measuring time in seconds");
    EXPECT_EQ(Child<QSpinBox>("VertScaleEdit")->toolTip(), "The maximum humidity");
    EXPECT_EQ(Child<QSpinBox>("MaxTimeEdit")->suffix(), " sec");
    form.ApplyLanguage(1);
    EXPECT_NE(form.windowTitle(), "Moisture graph");
    EXPECT_FALSE(form.windowTitle().isEmpty());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);

    int closed = 0;
    // Closing only hides the window and calls OnClose once, and samples go on being taken while it
    // is hidden.
    form.OnClose = [&] { ++closed; };
    form.show();
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(closed, 1);
    Samples(4);  // a hidden graph goes on sampling
    EXPECT_EQ(form.Points().size(), 4u);
}

}  // namespace
}  // namespace zid::widgets
