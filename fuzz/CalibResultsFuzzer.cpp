// Arbitrary bytes as a results table file: every row carries its line number in column 0, the
// recognised columns exist in the title row, and the grid writes a text that reads again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calib/ResultsTable.h"
#include "platform/TextFile.h"

using namespace zid;

namespace {

void CheckShape(const calib::TResultsTable& table) {
    for (size_t r = 0; r < table.Cells.size(); ++r)
        if (table.Cells[r].empty() || table.Cells[r][0] != (r == 0 ? std::string() : std::to_string(r)))
            std::abort();
    const int titles = table.Cells.empty() ? 0 : static_cast<int>(table.Cells[0].size());
    for (const int column :
         {table.TemperatureColumn, table.MoistureColumn, table.ReferenceColumn, table.KColumn})
        if (column < 0 || (column > 0 && column >= titles))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text =
        platform::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    const calib::TResultsTable table = calib::ReadResultsText(text);
    CheckShape(table);
    CheckShape(calib::ReadResultsText(calib::ResultsText(table.Cells, ';')));
    return 0;
}
