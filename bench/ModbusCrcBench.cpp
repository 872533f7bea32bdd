/*
 * Times three Modbus link paths: the library CRC-16 over a 256-byte frame, the same CRC worked bit
 * by bit, and a whole register read in which the slave side answers a request from a register
 * image and the master side checks the answer and copies out its values. Each frame is filled with
 * the bytes 0 to 255 by std::iota, so every run hashes the same data.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <numeric>
#include <vector>

#include "link/ModbusCrc.h"
#include "link/ModbusFrame.h"

namespace {

using namespace zid::link;

void Crc256ByteFrame(benchmark::State& state) {
    std::array<uint8_t, 256> frame;
    std::iota(frame.begin(), frame.end(), uint8_t{0});
    for (auto _ : state) {
        // Marking the frame as touched on every pass keeps the compiler from treating the CRC as a
        // loop-invariant constant.
        benchmark::DoNotOptimize(frame);
        benchmark::DoNotOptimize(ModbusCrc16(frame.data(), frame.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 256);
}
BENCHMARK(Crc256ByteFrame);

/// The bitwise definition, for comparison with the two-table form.
void Crc256ByteFrameBitwise(benchmark::State& state) {
    std::array<uint8_t, 256> frame;
    std::iota(frame.begin(), frame.end(), uint8_t{0});
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame);
        // Start value 0xFFFF with the reflected polynomial 0xA001 is the Modbus CRC-16; shifting
        // right and xoring when the low bit was set takes each byte's bits low bit first.
        uint16_t crc = 0xFFFF;
        for (uint8_t byte : frame) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit)
                crc =
                    (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        }
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 256);
}
BENCHMARK(Crc256ByteFrameBitwise);

/// A spectrum chunk's read: the slave port builds the 45-register answer, the master judges it
/// and stores the values.
void BuildAndParse45RegisterAnswer(benchmark::State& state) {
    // 234 registers hold the values 1000 and up, so a read of 45 from 169 (up to 213) stays inside
    // the image.
    std::vector<uint16_t> image(234);
    std::iota(image.begin(), image.end(), uint16_t{1000});
    std::array<uint8_t, kRtuFrameSize> frame{};
    std::vector<uint16_t> registers(48);
    for (auto _ : state) {
        BuildReadRequest(frame, 1, 169, 45);
        // The same buffer carries the request and then the reply; the check reads frame.data()
        // with the reply length the slave reported.
        const SlaveAction action = AnswerRequest(frame, image);
        const AnswerResult result = CheckAnswer(3, ReadAnswerLength(45), frame.data(), action.replyLength);
        // Any other kind fails the run instead of timing a rejected answer.
        if (result.kind != AnswerResult::Kind::RegistersRead)
            state.SkipWithError("answer rejected");
        benchmark::DoNotOptimize(CopyAnswerRegisters(frame.data(), action.replyLength, registers));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BuildAndParse45RegisterAnswer);

}  // namespace
