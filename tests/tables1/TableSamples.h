#pragma once
#include <string>

#include "platform/LocaleFormats.h"
#include "tables1/CalibrationSet.h"

namespace zid::tables1::samples {

inline void UseLocale(char decimalSeparator, char listSeparator) {
    platform::LocaleFormats formats;
    formats.decimalSeparator = decimalSeparator;
    formats.listSeparator = listSeparator;
    platform::SetCurrentLocale(formats);
}

/// A fine table: k from 1.0250 in steps of 0.0500 + `offset`, moisture from 0 in steps of 1.5 %.
inline TCalibrationTable RisingTable(int kelvin, int offset = 0) {
    TCalibrationTable table;
    table.Temperature = kelvin;
    for (int i = 0; i < TCalibrationTable::RowCount; ++i) {
        table.Coefficient[i] = 5125 + 250 * i + offset;
        table.Moisture[i] = 150 * i;
    }
    return table;
}

/// Four tables at 0, 20, 40 and 60 °C whose moisture for one k falls as the temperature rises.
inline TCalibrationSet FourTemperatures() {
    TCalibrationSet set;
    for (int n = 1; n <= TCalibrationSet::TableCount; ++n)
        set.SetTable(n, RisingTable(253 + 20 * n, 50 * n));
    set.Recalculate();
    return set;
}

}  // namespace zid::tables1::samples
