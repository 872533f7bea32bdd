#pragma once
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/TranslatedTexts.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace zid::denvola {

/// The page "Список калибровок влагомера" of the table window: the list `CrcGrid` of the 56 table
/// places with their checksums, descriptions and per-table values, where the list comes from
/// (`SrcEdit1`), its table count (`NumberEdit`), the collection buttons and the gauge `ProgBar` of
/// a collection load. It only shows; the table window does the work behind the buttons.
class TCalibrationList2 : public QWidget {
public:
    static constexpr int kRows = 56;
    enum TColumn {
        ColumnNumber,
        ColumnChecksum,
        ColumnComment,
        ColumnShift,
        ColumnCorrection,
        ColumnDensity
    };

    /// What one row shows besides its number and checksum.
    struct TRowTexts {
        std::string Description;
        std::string Shift;
        std::string Correction;
        std::string Density;
    };
    /// Row texts of table place 1..56.
    using TRowSource = std::function<TRowTexts(int place, uint16_t checksum)>;

    explicit TCalibrationList2(QWidget* parent = nullptr);

    /// Rows 1..56: checksums[i] for the first `count` places, 15100 (no table) beyond.
    void Refresh(int count, const std::array<uint16_t, kRows>& checksums, const TRowSource& rows);
    void SetSource(const QString& text);
    /// The table count; an empty field until the next count arrives.
    void SetCount(std::optional<int> count);
    /// Gauge of a collection load: hidden when `percent` is empty.
    void SetProgress(std::optional<int> percent);
    void ApplyLanguage(int language) { texts_.Apply(language); }

    QPushButton* SaveCollectionBtn = nullptr;
    QPushButton* OpenCollectionBtn = nullptr;
    QPushButton* DeviceColBtn = nullptr;
    QPushButton* LoadClollectionBtn = nullptr;
    QPushButton* BtnEraseAll = nullptr;

private:
    QTableWidget* grid_ = nullptr;
    QLineEdit* source_ = nullptr;
    QLineEdit* count_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    common::TranslatedTexts texts_;
};

}  // namespace zid::denvola
