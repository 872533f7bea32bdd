#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tables1/CalibrationSet.h"
#include "tables1/TableFileResult.h"

namespace zid::tables1 {

/// One pass over a table file's text; ReadTableText is its public face.
class TTableFileReader {
public:
    TTableFileReader(std::string_view text, TCalibrationSet& set, int language);

    TTableFileResult Read();

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
    TCalibrationSet& set_;
    TCalibrationSet read_;  ///< the file's tables; taken over only when the whole file is good
    int language_;
    int table_ = 0;  ///< table and row being read, for the messages
    int row_ = 0;
    bool coarse_ = false;  ///< a coefficient above 65000 was read: this and every later table are coarse
    TTableFileResult result_;

    TTableFileError ReadBlock(int n);
    TTableFileError ReadRows(char separator, TCalibrationTable& table);
    TTableFileError ReadRow(const std::string& line, char separator, TCalibrationTable& table, int& row);
    void Fail(TTableFileError error);
    int32_t Code(const std::string& text, double scale) const;
};

}  // namespace zid::tables1
