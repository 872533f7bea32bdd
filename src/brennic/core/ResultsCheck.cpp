/*
 * Derives check columns from a results table and fills them. Load sorts the table into Plain,
 * Measured or Coefficient and appends the columns for w − w0, k, w2 and w2 − w0. ReconstructK
 * writes k through the old calibration, and RecomputeMoisture writes w2 and w2 − w0 through the
 * new one. OverRows, ErrorPairs and Statistics read the finished columns back for the charts. Row
 * 0 holds the titles and column 0 the row numbers. Every cell is read through Number, so "." and
 * "," read the same. In a Measured table the k column starts empty, so ReconstructK must run
 * before RecomputeMoisture or the latter stops at row 1.
 */
#include "brennic/core/ResultsCheck.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "common/NumberText.h"
#include "platform/Convert.h"
#include "platform/Errors.h"

namespace zid::brennic {
namespace {

// Cell returns this by reference for any cell outside the grid, so it needs static storage that
// outlives every caller.
const std::string kEmpty;

// Shared formatting of the derived error and w2 cells; every caller here passes 2 decimals.
std::string Fixed(double value, int decimals) {
    return common::FixedText(value, 15, decimals);
}

}  // namespace

// An empty vector gives Count 0 and all other figures 0. Example {1.5, −2, 2}: MaxError −2 (the
// later 2 does not replace it), MeanAbs 5.5/3 ≈ 1.833, Mean 0.5/3 ≈ 0.167, Rms √(10.25/3) ≈ 1.848.
TErrorStatistics ErrorStatistics(const std::vector<double>& errors) {
    TErrorStatistics result;
    result.Count = static_cast<int>(errors.size());
    if (errors.empty())
        return result;
    double sumAbs = 0;
    double sum = 0;
    double sumSquares = 0;
    for (const double e : errors) {
        // Strictly greater, so the first of equal magnitudes stays; with all errors 0, MaxError
        // stays 0.
        if (std::fabs(e) > std::fabs(result.MaxError))
            result.MaxError = e;
        sumAbs += std::fabs(e);
        sum += e;
        sumSquares += e * e;
    }
    const double n = static_cast<double>(errors.size());
    result.MeanAbs = sumAbs / n;
    result.Mean = sum / n;
    result.Rms = std::sqrt(sumSquares / n);
    return result;
}

// Resets to a table without any cells; the derived column numbers go back to 0, which every method
// reads as "no such column".
void TResultsCheck::Clear() {
    table_ = {};
    kind_ = TKind::Plain;
    errorColumn_ = w2Column_ = w2ErrorColumn_ = 0;
}

// Rows can differ in length, because SetCell and AppendColumn each widen only one row, so the
// widest row counts.
int TResultsCheck::Columns() const {
    size_t columns = 0;
    for (const auto& row : table_.Cells)
        columns = std::max(columns, row.size());
    return static_cast<int>(columns);
}

// Never throws. Row 0 is the title row, and a negative or missing row or column gives the empty
// string.
const std::string& TResultsCheck::Cell(int row, int column) const {
    if (row < 0 || column < 0 || row >= static_cast<int>(table_.Cells.size()))
        return kEmpty;
    const auto& cells = table_.Cells[static_cast<size_t>(row)];
    return column < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(column)] : kEmpty;
}

// Row 0 (titles) and column 0 (row numbers) cannot be set here. Example: with rows 0..2,
// SetCell(5, 1, …) adds rows 3, 4 and 5 holding "3", "4" and "5" in column 0.
void TResultsCheck::SetCell(int row, int column, const std::string& text) {
    if (row < 1 || column < 1)
        return;
    while (static_cast<int>(table_.Cells.size()) <= row) {
        table_.Cells.emplace_back();
        // After emplace_back, size − 1 is the new row's own index.
        table_.Cells.back().push_back(std::to_string(table_.Cells.size() - 1));
    }
    auto& cells = table_.Cells[static_cast<size_t>(row)];
    // Widening pads the row with empty cells, which Number reads as no value.
    if (static_cast<int>(cells.size()) <= column)
        cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = text;
}

std::optional<double> TResultsCheck::Number(int row, int column) const {
    // Column 0 yields the row number itself, so ErrorPairs can use the row as its x axis.
    if (column == 0)
        return row;
    // Every cell of a large file is read several times over (columns, charts, statistics): a
    // conversion without copies or exceptions. "." and "," both read as the decimal separator.
    std::string_view text = Cell(row, column);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars rejects a leading '+', so one is stripped here; a second one, as in "++1", is
    // still rejected below.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // The text is copied into a local buffer so that ',' can become '.' without an allocation;
    // texts of 64 characters or more are refused.
    char buffer[64];
    if (text.empty() || text.size() >= sizeof buffer || text.front() == '+')
        return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i)
        buffer[i] = text[i] == ',' ? '.' : text[i];
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + text.size(), value);
    // The whole text must parse, so "1.5%" gives nothing. Infinities and NaN, which from_chars
    // accepts, are refused as well.
    if (error != std::errc() || end != buffer + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The ConvertError names the row and the cell's text.
double TResultsCheck::Required(int row, int column) const {
    if (const auto value = Number(row, column))
        return *value;
    throw platform::ConvertError("row " + std::to_string(row) + ": '" + Cell(row, column) +
                                 "' is not a valid floating point value");
}

// Searches the title row from column 1, so column 0 never matches. The first match wins, and 0
// means none.
int TResultsCheck::FindTitle(const std::string& title) const {
    if (table_.Cells.empty())
        return 0;
    const auto& titles = table_.Cells.front();
    for (size_t column = 1; column < titles.size(); ++column)
        if (titles[column] == title)
            return static_cast<int>(column);
    return 0;
}

// A new column goes after the widest row; an empty title row still puts it at column 1, never 0.
// Example: a widest row of 5 cells gives column 5. The title row must exist, which Load
// guarantees.
int TResultsCheck::AppendColumn(const std::string& title, bool reuse) {
    if (reuse)
        if (const int existing = FindTitle(title))
            return existing;
    const int column = std::max(Columns(), 1);
    auto& titles = table_.Cells.front();
    if (titles.size() <= static_cast<size_t>(column))
        titles.resize(static_cast<size_t>(column) + 1);
    titles[static_cast<size_t>(column)] = title;
    return column;
}

// All work happens on `next`, which replaces *this only at the end. A throw from Required
// therefore leaves the current table and its columns as they were.
void TResultsCheck::Load(calib::TResultsTable table) {
    TResultsCheck next;
    next.table_ = std::move(table);
    // An empty table gets a title row of one empty cell, so AppendColumn always has a row 0.
    if (next.table_.Cells.empty())
        next.table_.Cells.emplace_back(1);
    const int n = next.Rows();
    auto& t = next.table_;
    // Every temperature is checked once up front, so the later passes that read temperatures
    // cannot fail on that column alone.
    if (n > 1 && t.TemperatureColumn)
        for (int row = 1; row <= n; ++row)
            next.Required(row, t.TemperatureColumn);

    // Measured needs more than two data rows; Coefficient, below, needs more than one.
    if (n > 2 && t.MoistureColumn && t.ReferenceColumn) {
        next.kind_ = TKind::Measured;
        // A table this panel saved carries its derived columns already; they are used again.
        const bool saved = next.FindTitle(kErrorTitle) != 0;
        next.errorColumn_ = next.AppendColumn(kErrorTitle);
        for (int row = 1; row <= n; ++row) {
            const auto w = next.Number(row, t.MoistureColumn);
            const auto w0 = next.Number(row, t.ReferenceColumn);
            // The w − w0 cells are rewritten on every load; a row where either value does not
            // convert gets an empty cell.
            next.SetCell(row, next.errorColumn_, w && w0 ? Fixed(*w - *w0, 2) : std::string());
        }
        // The reconstructed k gets a column of its own, also when the file had one.
        if (!saved || !t.KColumn)
            t.KColumn = next.AppendColumn(kKTitle, false);
        // These two reuse columns of the same title, so a table saved and loaded again does not
        // grow.
        next.w2Column_ = next.AppendColumn(kW2Title);
        next.w2ErrorColumn_ = next.AppendColumn(kW2ErrorTitle);
    } else if (n > 1 && t.KColumn && t.ReferenceColumn) {
        next.kind_ = TKind::Coefficient;
        next.w2Column_ = next.AppendColumn(kW2Title);
        next.w2ErrorColumn_ = next.AppendColumn(kW2ErrorTitle);
    }
    *this = std::move(next);
}

// Nothing when the temperature is switched off or the table has no temperature column; otherwise a
// cell that does not convert throws.
std::optional<double> TResultsCheck::Temperature(int row, bool useTemperature) const {
    if (!useTemperature || !table_.TemperatureColumn)
        return std::nullopt;
    return Required(row, table_.TemperatureColumn);
}

std::vector<TResultPoint> TResultsCheck::CoefficientPoints() const {
    std::vector<TResultPoint> points;
    if (kind_ != TKind::Coefficient)
        return points;
    // Stops at the first k that does not convert, so a gap ends the series; a w0 that does not
    // convert throws.
    for (int row = 1; row <= Rows(); ++row) {
        const auto k = Number(row, table_.KColumn);
        if (!k)
            break;
        points.push_back({*k, Required(row, table_.ReferenceColumn), Temperature(row, true)});
    }
    return points;
}

std::vector<TResultPoint> TResultsCheck::ReconstructK(calib::TCalibration& old, int table,
                                                      bool useTemperature) {
    std::vector<TResultPoint> points;
    if (!table_.MoistureColumn || !table_.KColumn)
        return points;
    for (int row = 1; row <= Rows(); ++row) {
        const auto w = Number(row, table_.MoistureColumn);
        if (!w)
            break;
        const auto celsius = Temperature(row, useTemperature);
        // The Celsius value is shifted by the calibration's offset and rounded to a whole number;
        // without a temperature, 0 is passed.
        const double t = celsius ? std::round(*celsius + calib::TCalibration::CelsiusOffset) : 0;
        const double k = old.KAt(table, t, *w);
        SetCell(row, table_.KColumn, common::FixedText(k, 6, 4));
        // The point keeps the Celsius value, not the shifted one, for the chart's colour.
        points.push_back({k, Required(row, table_.ReferenceColumn), celsius});
    }
    return points;
}

TPairs TResultsCheck::RecomputeMoisture(calib::TCalibration& calibration, int table, bool useTemperature) {
    TPairs moisture;
    // w2Column_ is set only for Measured and Coefficient tables, so a Plain table returns nothing.
    if (!w2Column_ || !table_.KColumn || !table_.ReferenceColumn)
        return moisture;
    for (int row = 1; row <= Rows(); ++row) {
        const auto k = Number(row, table_.KColumn);
        if (!k)
            break;
        const auto celsius = Temperature(row, useTemperature);
        const double t = celsius ? std::round(*celsius + calib::TCalibration::CelsiusOffset) : 0;
        const double w2 = calibration.MoistureAt(table, t, *k);
        const double w0 = Required(row, table_.ReferenceColumn);
        SetCell(row, w2Column_, Fixed(w2, 2));
        SetCell(row, w2ErrorColumn_, Fixed(w2 - w0, 2));
        // The x of each pair is the row number, as the moisture chart plots it.
        moisture.emplace_back(row, w2);
    }
    return moisture;
}

TPairs TResultsCheck::OverRows(int column) const {
    TPairs pairs;
    // Column 0 would give row numbers, so it and negative columns give no pairs. Unlike the passes
    // above, this skips rows that do not convert instead of stopping.
    if (column <= 0)
        return pairs;
    for (int row = 1; row <= Rows(); ++row)
        if (const auto value = Number(row, column))
            pairs.emplace_back(row, *value);
    return pairs;
}

TPairs TResultsCheck::ErrorPairs(int xColumn, int errorColumn) const {
    TPairs pairs;
    // Column 0 is allowed for x and then means the row number; the error column must be a real
    // column.
    if (xColumn < 0 || errorColumn <= 0)
        return pairs;
    for (int row = 1; row <= Rows(); ++row) {
        const auto x = Number(row, xColumn);
        const auto e = Number(row, errorColumn);
        if (x && e)
            pairs.emplace_back(*x, *e);
    }
    // Stable, so rows of equal x keep their row order.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return pairs;
}

std::string TResultsCheck::SavedText(char listSeparator) const {
    // The reader takes the header line's first punctuation mark as the separator, and the
    // header begins with one (column 0 has no title): any mark that no cell holds reads back.
    auto unused = [this](char separator) {
        // Scans every cell, titles included, so a separator is taken only if no cell holds it.
        for (const auto& row : table_.Cells)
            for (const auto& cell : row)
                if (cell.find(separator) != std::string::npos)
                    return false;
        return true;
    };
    for (const char separator : {listSeparator, ';', ',', '#', '!', '@', '&', '$'})
        if (unused(separator))
            return calib::ResultsText(table_.Cells, separator);
    // When every candidate occurs in some cell, ';' is used anyway.
    return calib::ResultsText(table_.Cells, ';');
}

TErrorStatistics TResultsCheck::Statistics(int column) const {
    std::vector<double> errors;
    // Going through OverRows means a column ≤ 0 gives Count 0 and cells that do not convert are
    // left out.
    for (const auto& [row, value] : OverRows(column))
        errors.push_back(value);
    return ErrorStatistics(errors);
}

}  // namespace zid::brennic
