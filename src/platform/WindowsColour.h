#pragma once
#include <QColor>
#include <cstdint>

namespace zid::platform {

/// Colours of the settings files are Windows colour values, 0x00BBGGRR; these turn them into
/// Qt's colours and back.
inline QColor FromWindowsColour(uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

inline uint32_t ToWindowsColour(const QColor& colour) {
    return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8 |
           static_cast<uint32_t>(colour.blue()) << 16;
}

}  // namespace zid::platform
