#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calib/CalibTexts.h"
#include "tables1/CalibrationSet.h"

namespace zid::calib {

/// What a calibration text held: the four F tables (those the text does not name keep the
/// contents they came in with) or one transfer table in table 1.
struct TCalibrationBlocks {
    std::array<tables1::TCalibrationTable, tables1::TCalibrationSet::TableCount> Tables{};
    bool IsTransfer = false;
    int PointCount = 0;   ///< last point number read
    int TablesRead = 0;   ///< complete F blocks, or 1 for a transfer table
    int LoadResult = 0;   ///< 0 read, 1 bad table header, 3 incomplete or bad table
    std::string Message;  ///< why LoadResult is not 0, naming the line
};

/// One pass over a calibration table file's text: "F" blocks (header "F;293;" and 15 point lines
/// "n;k;W") or one "R" block (header "R;;" and 2..15 point lines "n;k1;k2"). The text is read
/// whole before anything is taken, so a caller keeps its tables when the result is not 0.
class TCalibrationTextReader {
public:
    /// `firstLine` numbers the text's first line in its file (a table inside a configuration file).
    TCalibrationTextReader(std::string_view text, const TCalibrationBlocks& start, int language,
                           int firstLine = 1);

    TCalibrationBlocks Read();

private:
    struct Failure {
        int result;
        std::string message;
    };

    std::vector<std::string> lines_;
    size_t next_ = 0;
    TCalibrationBlocks blocks_;
    int language_;
    int firstLine_;
    int table_ = 1;        ///< the F table the next block fills
    bool coarse_ = false;  ///< a coefficient above 65000 was read: this and every later table are coarse
    bool sawTransfer_ = false;

    void ReadBlock();
    void ReadRows(char separator, bool transfer, tables1::TCalibrationTable& table);
    int ReadRow(const std::string& line, char separator, bool transfer, tables1::TCalibrationTable& table);
    int32_t Code(const std::string& text, double scale) const;
    int Integer(const std::string& text) const;
    [[noreturn]] void Fail(int result, int line, TCalibText text) const;
    int LineNumber() const { return firstLine_ + static_cast<int>(next_) - 1; }  ///< of the line last taken
};

}  // namespace zid::calib
