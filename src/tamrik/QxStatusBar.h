#pragma once
#include <QStatusBar>
#include <array>

class QLabel;

namespace zid::tamrik {

/// The configurator's status bar `QxBar`: six text panels (port, baud rate, address, link state,
/// firmware version, serial number). A panel is as wide as its layout width or its text, whichever
/// is more; its tool tip repeats the text, or says why the port did not open.
class TQxStatusBar : public QStatusBar {
public:
    enum Panel {
        PortPanel = 0,
        BaudPanel = 1,
        AddressPanel = 2,
        LinkPanel = 3,
        VersionPanel = 4,
        SerialPanel = 5,
    };
    static constexpr int kPanelCount = 6;

    explicit TQxStatusBar(QWidget* parent = nullptr);

    void SetText(int panel, const QString& text, const QString& hint = {});
    QString Text(int panel) const;
    QString Hint(int panel) const;
    void Clear(int panel) { SetText(panel, {}); }

private:
    std::array<QLabel*, kPanelCount> panels_{};
};

}  // namespace zid::tamrik
