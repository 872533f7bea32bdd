#include "meter1/AnswerTime.h"

#include <algorithm>

#include "link/LineTiming.h"
#include "link/ModbusFrame.h"
#include "link/PortSettings.h"
#include "meter1/RegisterMap.h"

namespace zid::meter1 {

namespace {
constexpr size_t kReadRequestBytes = 8;
constexpr uint32_t kSlowFraming = 11;
/// A meter answers after the request's inter-frame gap and some processing; a USB adapter hands
/// bytes on in chunks every few milliseconds (16 ms with some adapters' defaults).
constexpr int64_t kTurnaroundMicroseconds = 20000;
constexpr int kStepMs = 10;
constexpr int kMinAnswerTime = 10;
constexpr int kMaxAnswerTime = 5000;
}  // namespace

int64_t LongestExchangeMicroseconds(int baudIndex) {
    if (baudIndex < 0 || baudIndex >= static_cast<int>(link::BaudRates.size()))
        return 0;
    const size_t bytes = kReadRequestBytes + link::ReadAnswerLength(reg::SpectrumWindowCount);
    return link::WireMicroseconds(bytes, link::BaudRates[static_cast<size_t>(baudIndex)], kSlowFraming);
}

int ProposedAnswerTime(int baudIndex) {
    if (baudIndex < 0 || baudIndex >= static_cast<int>(link::BaudRates.size()))
        return -1;
    const int64_t total = LongestExchangeMicroseconds(baudIndex) + kTurnaroundMicroseconds;
    const int ms = link::CeilMilliseconds(total);
    const int rounded = (ms + kStepMs - 1) / kStepMs * kStepMs;
    return std::clamp(rounded, kMinAnswerTime, kMaxAnswerTime);
}

}  // namespace zid::meter1
