#pragma once
#include <QStatusBar>
#include <array>

class QLabel;

namespace zid::korvel {

/// The main window's status bar: twelve text panels (port, baud rate, address, cursor frequency,
/// cursor values, firmware version, serial number, pointer pair, spare, meter error, connection
/// state, table checksum). A panel is as wide as its layout width or its text, whichever is more,
/// and gives way when the window is narrow (all but the pointer pair's, which keeps its text); its
/// tool tip repeats a text that no longer fits.
class TNdxStatusBar : public QStatusBar {
public:
    enum Panel {
        PortPanel = 0,
        BaudPanel = 1,
        AddressPanel = 2,
        CursorFrequencyPanel = 3,
        CursorValuesPanel = 4,
        VersionPanel = 5,
        SerialPanel = 6,
        PointerPairPanel = 7,
        SparePanel = 8,
        ErrorPanel = 9,
        ConnectionPanel = 10,
        ChecksumPanel = 11,
    };
    static constexpr int kPanelCount = 12;

    explicit TNdxStatusBar(QWidget* parent = nullptr);

    /// The tool tip repeats the text unless a `hint` is given.
    void SetText(int panel, const QString& text, const QString& hint = {});
    QString Text(int panel) const;
    QString Hint(int panel) const;
    void Clear(int panel) { SetText(panel, {}); }
    void ClearAll();

private:
    std::array<QLabel*, kPanelCount> panels_{};
};

}  // namespace zid::korvel
