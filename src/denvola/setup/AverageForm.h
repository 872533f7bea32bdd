#pragma once
#include <cstdint>
#include <optional>

#include "denvola/ManagerDialog.h"
#include "denvola/setup/EditFlags.h"

class QSpinBox;

namespace zid::denvola {

/// The averaging dialog: how many measurements the meter averages, and the filter that keeps
/// outlying resonances out of the average (registers 273..275).
class TAverageForm : public TManagerDialog {
public:
    /// Registers 273..275.
    struct TAveraging {
        uint16_t Count = 1;
        uint16_t Jump = 10;  ///< kHz
        uint16_t Outliers = 1;
        bool operator==(const TAveraging&) const = default;
    };

    explicit TAverageForm(TQxManageMainForm& main);

    void BlockRead(uint16_t start, std::span<const uint16_t> image) override;
    /// AverageCount, AllowedJump and AllowedOutliers: shown unless being edited or a save is
    /// pending.
    void UpdateParameters(const TAveraging& averaging);

    const TEditFlags& Flags() const { return flags_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSpinBox* Spin(const char* name, int low, int high, int step);
    void FieldEdited();
    void CompareFields();
    void SaveClick();
    void Acknowledged(unsigned save);
    void ShowParameters();

    TEditFlags flags_;
    std::optional<TAveraging> meter_;  ///< as last pushed
    QSpinBox* editAvg_;
    QSpinBox* editEdge_;
    QSpinBox* editJump_;
};

}  // namespace zid::denvola
