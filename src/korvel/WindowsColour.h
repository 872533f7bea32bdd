#pragma once
#include <QColor>
#include <cstdint>

namespace zid::korvel {

/// A colour of the settings (Windows order, 0x00BBGGRR) as Qt's.
inline QColor FromWindowsColour(uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace zid::korvel
