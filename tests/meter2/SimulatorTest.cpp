// The protocol object against the simulated second-generation meter on the in-memory line,
// both in the same virtual time.
#include <gtest/gtest.h>

#include <numeric>

#include "link/PortSettings.h"
#include "meter-sim/GenTwoMeter.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::meter2 {
namespace {

// Each test runs the protocol object against the simulated meter on one in-memory line, both
// driven only by RunUntil's 10 ms steps. Refusals are collected in errors.
class Simulator : public ::testing::Test {
protected:
    Simulator() {
        // Drift is switched off before any request is sent.
        sim.SetDrift(false);
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        settings.TimeOut = 200;
        comm.SetSettings(settings);
        // Each refusal is packed as function code in the high byte and the meter's code in the low
        // byte, e.g. function 16 with code 3 gives 16 << 8 | 3 = 4099, the value the command test
        // expects.
        comm.OnError = [this](uint8_t f, uint8_t c) { errors.push_back(f << 8 | c); };
        // Started once in the constructor, so the tests only queue requests and then run virtual
        // time.
        comm.Start();
    }
    /// Runs both in steps of 10 ms until `done` or a minute of virtual time.
    template <typename Done>
    bool RunUntil(Done done) {
        // At most 6000 steps of 10 ms; done is checked before every step, so a condition already
        // true costs no time.
        for (int elapsed = 0; elapsed < 60000 && !done(); elapsed += 10) {
            // Both clocks move by the same 10 ms in each step, so the protocol's timeouts and the
            // simulator's timing stay in one virtual time.
            timers.Advance(10);
            sim.Advance(10);
        }
        // On timeout this returns false, which the callers' ASSERT_TRUE turns into a stopped test.
        return done();
    }

    platform::VirtualTimers timers;
    metersim::TGenTwoMeter sim;
    testsupport::MemoryLine line{
        [this](const std::vector<uint8_t>& frame) { return sim.HandleFrame(frame); }};
    // Declared after line and timers, so both exist when comm takes them; line's lambda likewise
    // needs sim declared above it.
    TZidurivaComm2 comm{line, timers};
    std::vector<int> errors;
};

TEST_F(Simulator, BlocksFillTheImage) {
    comm.ReadMeasurements();
    comm.ReadSetup();
    comm.ReadTableCorrections();
    comm.ReadMoistureShifts();
    comm.ReadTableChecksums();
    std::vector<int> starts;
    // The handler is set before RunUntil, the only place where virtual time moves.
    comm.OnRegistersRead = [&](uint16_t start, uint16_t) { starts.push_back(start); };
    ASSERT_TRUE(RunUntil([&] { return starts.size() == 5; }));
    // The block starts come back in the order the five reads were queued.
    EXPECT_EQ(starts, (std::vector<int>{0, 256, 350, 462, 896}));
    EXPECT_TRUE(errors.empty());
    for (const reg::TBlock& block : reg::ReadBlocks) {
        if (block.first == reg::MeasurementBlock.first)
            continue;  // measured again since
        for (int index = block.first; index <= block.Last(); ++index)
            EXPECT_EQ(comm.RegisterImage[index], sim.Register(index)) << index;
    }
    EXPECT_EQ(comm.RegisterImage[reg::SerialNumber], sim.Register(reg::SerialNumber));
    // The blocks skip this register, so nothing ever writes it and it keeps the image's initial 0.
    EXPECT_EQ(comm.RegisterImage[reg::CommandCode], 0) << "outside the blocks";
    EXPECT_GE(VersionNumber(comm.RegisterImage[reg::FirmwareVersion]), kFirstVersion);
    EXPECT_EQ(comm.RegisterImage[reg::ScanStep], 100);
    // Table 3 is never written here, so its checksum register must hold the checksum of an empty
    // table.
    EXPECT_EQ(comm.RegisterImage[reg::TableChecksum(3)], kEmptyTableChecksum);
}

TEST_F(Simulator, TableRoundTripKeepsTheChecksum) {
    TTableImage image{};
    // iota counts in uint8_t, so the 248 bytes run 40..255 and then wrap to 0..31.
    std::iota(image.begin(), image.end(), uint8_t{40});
    std::vector<std::pair<int, int>> done;
    comm.WriteTable(7, image, [&](int table, int value) { done.emplace_back(table, value); });
    comm.RequestTable(7);
    comm.ReadTableChecksums();
    int received = 0;
    comm.OnTableReceived = [&](int table, const TTableImage& read) {
        EXPECT_EQ(table, 7);
        EXPECT_EQ(read, image);
        ++received;
    };
    bool checksums = false;
    comm.OnRegistersRead = [&](uint16_t, uint16_t) { checksums = true; };
    // The checksum read is queued last, so the first OnRegistersRead is expected to mark the end
    // of the write and the request.
    ASSERT_TRUE(RunUntil([&] { return checksums; }));
    ASSERT_EQ(done.size(), 1u);
    // The write's callback gives the table number and a value that must equal the checksum
    // computed locally from the same image.
    EXPECT_EQ(done[0], std::make_pair(7, int{TableChecksum(image)}));
    EXPECT_EQ(received, 1);
    EXPECT_EQ(comm.TableStore[7], image);
    EXPECT_EQ(comm.RegisterImage[reg::TableChecksum(7)], TableChecksum(comm.TableStore[7]));
}

TEST_F(Simulator, ChunksSweepTheWholeScanRange) {
    // One counter per scan point; .at throws if a chunk reaches past the last point.
    std::vector<uint16_t> seen(sim.Scan().Points(), 0);
    int chunks = 0;
    comm.OnSpectrumChunk = [&](uint16_t first, uint16_t step, uint8_t count) {
        EXPECT_EQ(step, 100);
        EXPECT_LE(count, kMaxChunkPoints);
        for (int v = 0; v < count; ++v) {
            ++seen.at(first + v);
            // The sweep may have been renewed since: the same curve with other noise.
            EXPECT_NEAR(comm.ReplyRegister(static_cast<uint16_t>(3 * v + 2)), sim.SpectrumValue(3, first + v),
                        8);
        }
        ++chunks;
        // Asking for the next chunk from inside the callback keeps the sweep going without the
        // test's loop.
        comm.RequestSpectrumChunk();
    };
    comm.RequestSpectrumChunk();
    ASSERT_TRUE(RunUntil([&] { return chunks == 62; }));  // 2501 points: 61 chunks, then the first again
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0);
    // Point 0 is counted twice because the 62nd chunk starts the sweep over, while point 2500 is
    // seen once.
    EXPECT_EQ(seen[0], 2);
    EXPECT_EQ(seen[2500], 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Simulator, CommandsAndRefusalsTravelAsTheMeterAnswers) {
    std::vector<std::string> done;
    comm.WriteScanRange(4000, 200, 200, [&](int, int) { done.push_back("scan"); });
    comm.SendCommand(cmd::Commit, 0, 0, [&](int, int) { done.push_back("commit"); });
    // Command 4 is refused and its callback never runs; the later setup read still completes, so
    // the queue moves past the refusals.
    comm.SendCommand(4, 0, 0, [&](int, int) { done.push_back("unknown"); });
    comm.ReadSetup();
    bool setup = false;
    comm.OnRegistersRead = [&](uint16_t, uint16_t) { setup = true; };
    ASSERT_TRUE(RunUntil([&] { return setup; }));
    EXPECT_EQ(done, (std::vector<std::string>{"scan", "commit"}));
    // The meter refuses the unknown command three times with "illegal data value".
    EXPECT_EQ(errors, (std::vector<int>{16 << 8 | 3, 16 << 8 | 3, 16 << 8 | 3}));
    EXPECT_EQ(sim.Scan().Points(), 201u);
    EXPECT_EQ(comm.RegisterImage[reg::ScanStep], 200);
}

}  // namespace
}  // namespace zid::meter2
