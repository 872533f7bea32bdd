#pragma once
#include <QStatusBar>
#include <array>

class QLabel;

namespace zid::denvola {

/// The manager's status bar `QxStatusBar`: twelve text panels (port, baud rate, address, link
/// state with the queue count, firmware version, serial number, meter error, averaging, active
/// table corrections, active table, its checksum and its description). A panel gives way when the
/// window is narrow; its tool tip repeats a text that no longer fits.
class TQxStatusBar : public QStatusBar {
public:
    enum Panel {
        PortPanel = 0,
        BaudPanel = 1,
        AddressPanel = 2,
        LinkPanel = 3,
        VersionPanel = 4,
        SerialPanel = 5,
        ErrorPanel = 6,
        AveragingPanel = 7,
        CorrectionPanel = 8,
        CalibrationPanel = 9,
        ChecksumPanel = 10,
        DescriptionPanel = 11,
    };
    static constexpr int kPanelCount = 12;

    explicit TQxStatusBar(QWidget* parent = nullptr);

    void SetText(int panel, const QString& text);
    QString Text(int panel) const;
    void Clear(int panel) { SetText(panel, {}); }

private:
    std::array<QLabel*, kPanelCount> panels_{};
};

}  // namespace zid::denvola
