/*
 * Turns a finished resonance search into construction lines, each a polyline of (frequency, level)
 * points stored under a LineSeries slot. DrawConstructionLines builds a LineDrawer that holds
 * references to the curve and the result only for the call. Draw picks which lines exist from what
 * the result reports, then DrawAroundResonance branches on the method number. Positions from the
 * search record are converted to MHz with the curve's FrequencyAt, while levels are used as given.
 */
#include "lirast/ResonanceLines.h"

#include <optional>

namespace zid::lirast {

namespace {

constexpr double kChordReachMHz = 1.0;  ///< how far the chord method's chords run past the resonance
constexpr int kParabolaSteps = 400;     ///< four point spacings in hundredths

/// Level of the straight line through a and b at `frequency`; empty for a vertical line.
std::optional<double> LevelOnLine(TLinePoint a, TLinePoint b, double frequency) {
    if (a.Frequency == b.Frequency)
        return std::nullopt;
    return a.Level + (frequency - a.Frequency) * (b.Level - a.Level) / (b.Frequency - a.Frequency);
}

/// A chord from `from` through `through`, drawn up to `frequency`; a vertical chord is drawn
/// between its two points.
std::vector<TLinePoint> ChordTo(TLinePoint from, TLinePoint through, double frequency) {
    const std::optional<double> level = LevelOnLine(from, through, frequency);
    if (!level)
        return {from, through};
    return {from, {frequency, *level}};
}

class LineDrawer {
public:
    LineDrawer(const TSearchCurve& curve, const TResonanceResult& result)
        : curve_(curve), result_(result), r_(result.Record), method_(result.Method) {}

    TConstructionLines Draw() {
        // Method 0 draws without a fork because it uses the whole curve's minimum; every other
        // method needs the fork's ends.
        if (method_ != 0 && !r_.HasFork())
            return lines_;
        if (result_.ReportsFork)
            lines_[LineSeries::ForkEnds] = {At(r_.L, r_.yL), At(r_.R, r_.yR)};
        if (result_.Position)
            DrawAroundResonance(*result_.Position);
        if (result_.Bandwidth)
            lines_[LineSeries::Band] = {At(r_.xl7, r_.l7), At(r_.xr7, r_.l7)};
        return lines_;
    }

private:
    TLinePoint At(double position, double level) const { return {curve_.FrequencyAt(position), level}; }

    void DrawAroundResonance(double p) {
        const double f = curve_.FrequencyAt(p);
        switch (method_) {
            case 0:
                // Method 0 marks the minimum with a short stroke from 20 counts above it to 5
                // below it.
                Marker(f, r_.ymin + 20, r_.ymin - 5);
                break;
            case 4:
                DrawChordMethod(p, f);
                break;
            case 6:
            case 7:
                lines_[LineSeries::TopChord] = {At(r_.xa, r_.la), At(r_.xc, r_.lc)};
                // hl is non-zero only for a one-point minimum, the only case where the parabola's
                // three points are defined.
                if (method_ == 7 && r_.hl != 0)
                    DrawParabola(f);
                else
                    Marker(f, r_.ymin, r_.yR);
                break;
            default:
                // Method 3 places the resonance at the minimum, so it has no top chord to draw.
                if (method_ != 3)
                    lines_[LineSeries::TopChord] = {At(r_.L, r_.yL), At(r_.xc, r_.lc)};
                if (method_ == 5) {
                    lines_[LineSeries::HalfDepthChord] = {At(r_.xlh, r_.lh), At(r_.xrh, r_.lh)};
                    DrawCentreLine(p);
                }
                Marker(f, r_.ymin, r_.yR);
        }
    }

    void Marker(double f, double from, double to) {
        lines_[LineSeries::ResonanceMarker] = {{f, from}, {f, to}};
    }

    void DrawChordMethod(double p, double f) {
        lines_[LineSeries::TopChord] = {At(r_.L, r_.yL), At(r_.xc, r_.lc)};
        lines_[LineSeries::HalfDepthChord] = {At(r_.xlh, r_.lh), At(r_.xrh, r_.lh)};
        const TLinePoint leftTop = At(r_.L, r_.yL), leftHalf = At(r_.xlh, r_.lh);
        // The right chord starts at the top chord's right end, at the fork's left level, so both
        // chords begin at the same height yL.
        const TLinePoint rightTop = At(r_.xc, r_.yL), rightHalf = At(r_.xrh, r_.lh);
        lines_[LineSeries::LeftChord] = ChordTo(leftTop, leftHalf, f + kChordReachMHz);
        lines_[LineSeries::RightChord] = ChordTo(rightTop, rightHalf, f - kChordReachMHz);
        // The marker's lower end is where the right chord reaches 1 MHz left of the resonance; a
        // vertical right chord gives ymin instead.
        const double bottom = LevelOnLine(rightTop, rightHalf, f - kChordReachMHz).value_or(r_.ymin);
        Marker(curve_.FrequencyAt(p), bottom, r_.yR);
    }

    void DrawCentreLine(double p) {
        // Mirrors the top level below the half-depth level: with yL 800 and lh 700, the line runs
        // down to 600 at the resonance position.
        const double extended = r_.lh - (r_.yL - r_.lh);
        lines_[LineSeries::CentreLine] = {At((r_.L + r_.xc) / 2, r_.yL), At((r_.xlh + r_.xrh) / 2, r_.lh),
                                          At(p, extended)};
    }

    /// The parabola through the one-point minimum and its neighbours, two points either side.
    void DrawParabola(double f) {
        const double hl = r_.hl, hr = r_.hr;
        // Chosen so the curve passes ymin at u = 0, ymin + hl at u = -1 and ymin + hr at u = 1;
        // for example, hl 40 and hr 100 give curvature 70 and slope 30.
        const double curvature = (hl + hr) / 2, slope = (hr - hl) / 2;
        std::vector<TLinePoint>& line = lines_[LineSeries::LeftChord];
        for (int k = 0; k <= kParabolaSteps; ++k) {
            const double u = -2.0 + k / 100.0;  // points from the minimum
            line.push_back(At(r_.mi + u, r_.ymin + curvature * u * u + slope * u));
        }
        // The vertex lies slope²/(4·curvature) below ymin; with hl 40 and hr 100 that is
        // 3600/1120, about 3.2 counts, and the marker starts 5 counts lower still.
        const double vertexDepth = (hl - hr) * (hl - hr) / (8 * (hl + hr));
        Marker(f, r_.ymin - vertexDepth - 5, r_.yR);
    }

    const TSearchCurve& curve_;
    const TResonanceResult& result_;
    const TSearchRecord& r_;
    const int method_;
    TConstructionLines lines_;
};

}  // namespace

TConstructionLines DrawConstructionLines(const TSearchCurve& curve, const TResonanceResult& result) {
    return LineDrawer(curve, result).Draw();
}

}  // namespace zid::lirast
