/*
 * Implements per-channel access to a spectrum point and the image operations of clearing, storing
 * and counting. Store is the single-value entry point; it also records the point's code, so a slot
 * that has been written reports its own code. MeasuredCount uses the same HasValue rule as the
 * file encoder.
 */
#include "meter1/SpectrumImage.h"

#include <algorithm>

namespace zid::meter1 {

uint16_t TSpectrumPoint::Value(SpectrumChannel channel) const {
    switch (channel) {
        case SpectrumChannel::Falling:
            return Falling;
        case SpectrumChannel::Reflected:
            return Reflected;
        case SpectrumChannel::Attenuation:
            return Attenuation;
    }
    // Reached only for a value cast from outside the three enumerators.
    return kNoValue;
}

void TSpectrumPoint::SetValue(SpectrumChannel channel, uint16_t value) {
    switch (channel) {
        case SpectrumChannel::Falling:
            Falling = value;
            break;
        case SpectrumChannel::Reflected:
            Reflected = value;
            break;
        case SpectrumChannel::Attenuation:
            Attenuation = value;
            break;
    }
}

void TSpectrumImage::Clear() {
    // Resets each slot to the default point (code 0, values 0xFFFF); the image keeps its 12000
    // slots.
    std::fill(points_.begin(), points_.end(), TSpectrumPoint{});
}

bool TSpectrumImage::Store(int code, SpectrumChannel channel, uint16_t value) {
    if (!Contains(code))
        return false;
    TSpectrumPoint& point = (*this)[code];
    // The code is set on every store, but the point counts as measured only once Falling is
    // stored; a Reflected value alone leaves HasValue false.
    point.Code = static_cast<uint16_t>(code);
    point.SetValue(channel, value);
    return true;
}

int TSpectrumImage::MeasuredCount() const {
    return static_cast<int>(std::count_if(points_.begin(), points_.end(),
                                          [](const TSpectrumPoint& point) { return point.HasValue(); }));
}

}  // namespace zid::meter1
