#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calib/Calibration.h"
#include "calib/ResultsTable.h"

/// The calibration check of the results panel, without windows: the columns derived from a
/// results table, k reconstructed through the old calibration, the moisture w2 through the new
/// one, the error pairs of the charts and the statistics of an error column.
namespace zid::brennic {

/// The figures of one error column, each shown with 2 decimals.
struct TErrorStatistics {
    int Count = 0;        ///< rows whose error converts
    double MaxError = 0;  ///< the error of largest magnitude, with its sign (the first of a tie)
    double MeanAbs = 0;   ///< mean of |e|
    double Mean = 0;      ///< mean of e
    double Rms = 0;       ///< sqrt(Σe² / n)
};
TErrorStatistics ErrorStatistics(const std::vector<double>& errors);

/// One point of the calibration chart's result series: (k, w0) and the row's temperature in °C
/// when the temperature is used for its colour.
struct TResultPoint {
    double K = 0;
    double W0 = 0;
    std::optional<double> Celsius;
};

using TPairs = std::vector<std::pair<double, double>>;

/// Titles of the derived columns, as the panel appends and saves them.
inline constexpr const char* kErrorTitle = "w-w0, %";
inline constexpr const char* kKTitle = "k, 1";
inline constexpr const char* kW2Title = "w2, %";
inline constexpr const char* kW2ErrorTitle = "w2-w0, %";

/// A results table as the panel holds it, with its derived columns.
class TResultsCheck {
public:
    /// Which derived columns a loaded table received.
    enum class TKind {
        Plain,       ///< none: too few rows or columns
        Measured,    ///< "W" and "W0" with more than two rows: w − w0, k, w2 and w2 − w0
        Coefficient  ///< "K" and "W0" with more than one row: w2 and w2 − w0
    };

    /// Takes a table read from a file and appends its derived columns; a column of a saved table
    /// that already carries a derived title is used again rather than doubled. Throws
    /// platform::ConvertError naming the row when a temperature does not convert; then nothing
    /// changes.
    void Load(calib::TResultsTable table);
    void Clear();

    const calib::TResultsTable& Table() const { return table_; }
    /// A cell as the user edited it in the grid (row ≥ 1, column ≥ 1); the grid grows as needed.
    void SetCell(int row, int column, const std::string& text);
    const std::string& Cell(int row, int column) const;
    int Rows() const { return table_.DataRows(); }
    int Columns() const;
    TKind Kind() const { return kind_; }
    int ErrorColumn() const { return errorColumn_; }
    int W2Column() const { return w2Column_; }
    int W2ErrorColumn() const { return w2ErrorColumn_; }

    /// The value of a cell as a number ("." and "," both read), or nothing.
    std::optional<double> Number(int row, int column) const;

    /// Case Coefficient: the points (k, w0) from row 1 up to the first row whose k does not
    /// convert.
    std::vector<TResultPoint> CoefficientPoints() const;

    /// k = KAt(old, table, t, w) into the k column, rows 1.. up to the first whose w does not
    /// convert; t is the row's temperature + 273 when `useTemperature` and the table has one,
    /// else 0. Returns the points (k, w0). A w0 that does not convert ends the work with
    /// platform::ConvertError; the rows done keep their k.
    std::vector<TResultPoint> ReconstructK(calib::TCalibration& old, int table, bool useTemperature);

    /// w2 = MoistureAt(calibration, table, t, k) and w2 − w0, rows 1.. up to the first whose k
    /// does not convert. Returns the pairs (row, w2) of the moisture chart. A w0 that does not
    /// convert ends the work with platform::ConvertError; the rows done keep their values.
    TPairs RecomputeMoisture(calib::TCalibration& calibration, int table, bool useTemperature);

    /// (row, value) of a column where its value converts.
    TPairs OverRows(int column) const;
    /// (x, e) of the rows where both convert, sorted ascending by x; column 0 is the row number.
    TPairs ErrorPairs(int xColumn, int errorColumn) const;
    /// The grid as a results file: every cell followed by `listSeparator`, or, when a cell holds
    /// that (the panel's titles "w, %" hold a comma), by the first of ";", ",", "#", ... that no
    /// cell holds, so that the file reads back column for column.
    std::string SavedText(char listSeparator) const;
    /// The statistics of the rows whose cell of `column` converts.
    TErrorStatistics Statistics(int column) const;

private:
    /// The column titled `title` (with `reuse`, an existing one), else a new last column.
    int AppendColumn(const std::string& title, bool reuse = true);
    int FindTitle(const std::string& title) const;
    std::optional<double> Temperature(int row, bool useTemperature) const;
    double Required(int row, int column) const;

    calib::TResultsTable table_;
    TKind kind_ = TKind::Plain;
    int errorColumn_ = 0;
    int w2Column_ = 0;
    int w2ErrorColumn_ = 0;
};

}  // namespace zid::brennic
