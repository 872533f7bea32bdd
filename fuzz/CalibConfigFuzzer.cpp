// Arbitrary bytes as a configuration file (both versions) for the calibration object, and as a
// collection text: either is taken consistently or refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calib/Calibration.h"
#include "calib/Collection.h"
#include "platform/TextFile.h"

using namespace zid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text =
        platform::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    calib::TCalibration c;
    if (c.LoadFromConfigText(text)) {
        calib::TCalibration copy = c;
        if (copy.CalcCheckSum() != c.CheckSum())
            std::abort();
    } else if (c.LoadResult() == 0 || c.LoadMessage().empty() ||
               c.CheckSum() != calib::TCalibration::EmptyCheckSum) {
        std::abort();
    }
    const calib::TCollection collection = calib::ReadCollection(text);
    if (collection.Count > calib::kCollectionSize ||
        collection.Images.size() != static_cast<size_t>(collection.Count))
        std::abort();
    if ((collection.Count == 0) != (collection.Result == 2))
        std::abort();
    return 0;
}
