// Any bytes as a binary spectrum file: only whole records inside the file and the image are
// read, only plausible points reach the live image, and they write back to the same image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "meter1/SpectrumFile.h"

using namespace zid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly as long as the input, so that any read past it is caught.
    const std::unique_ptr<char[]> bytes(new char[size]);
    std::copy(data, data + size, bytes.get());
    meter1::TSpectrumImage live, backup;
    const int records = meter1::DecodeSpectrumFile(std::string_view(bytes.get(), size), live, backup);
    if (records !=
        static_cast<int>(std::min<size_t>(size / meter1::kSpectrumRecordSize, meter1::kSpectrumPoints)))
        std::abort();
    for (int code = 0; code < live.Size(); ++code) {
        const meter1::TSpectrumPoint& point = live[code];
        if (point.HasValue() && (point.Code != code || point.Falling >= meter1::kAdcLimit))
            std::abort();
    }
    meter1::TSpectrumImage again, buffer;
    meter1::DecodeSpectrumFile(meter1::EncodeSpectrumFile(live), again, buffer);
    if (!(again == live))
        std::abort();
    return 0;
}
