/*
 * Tests the polling cycle of TZidurivaComm against a FakeMeter in virtual time, where each
 * Answers(n) lets n requests complete. Tests read the meter's ordered request log to check the
 * order of a round, where a recorded command lands in steps one and two, how spectrum chunks walk
 * through the scan and the channels, and how failed or corrupted answers and a closed port change
 * the cycle. The next request is written as soon as the previous answer arrives, so after n
 * answers the log already holds request n + 1. The fixture's 1000..1100 step 1 scan fixes the
 * chunk positions the tests expect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "CycleFixture.h"
#include "meter1/MeterCommands.h"

namespace zid::meter1::test {
namespace {

using ::testing::ElementsAre;

class ExchangeCycle : public CycleFixture {
protected:
    // With a step of 1 and 45 points per chunk, a pass over this range takes three chunks per
    // channel.
    ExchangeCycle() { SetScan(1000, 1100, 1); }

    /// The (channel, start) of every spectrum request written so far.
    std::vector<std::vector<uint16_t>> ChunkRequests() const {
        // Keeps only the two-word writes to the spectrum channel register; their values are the
        // channel and the first frequency code, which is how the cycle asks for a chunk.
        std::vector<std::vector<uint16_t>> chunks;
        for (const Request& request : meter.requests)
            if (request.function == 16 && request.start == reg::SpectrumChannel && request.count == 2)
                chunks.push_back(request.values);
        return chunks;
    }
};

// A full round without a command is 11 requests: the access-code write in step 2, the spectrum
// request, its release with 0, and one table read at the end.
TEST_F(ExchangeCycle, ElevenRequestsInOrderWithoutCommand) {
    std::vector<int> tables;
    comm.OnTable = [&](int table) { tables.push_back(table); };
    comm.RestartCycle();
    Answers(11);
    // The first 11 log entries are exactly round one; later entries belong to the next rounds.
    const std::vector<Request> round(meter.requests.begin(), meter.requests.begin() + 11);
    EXPECT_THAT(round, ElementsAre(Read(0, 22), Write(20, {kAccessCode}), Read(22, 9), Read(155, 12),
                                   Read(0, 22), Write(167, {1, 1000}), Read(0, 22), Read(167, 47),
                                   Write(167, {0}), Read(214, 20), Read(31, 31)));
    EXPECT_EQ(comm.CycleStep(), 1);
    EXPECT_TRUE(comm.LinkOk());

    // Four more rounds make five in all, so tables 1 to 4 are read in turn and table 1 comes
    // again; table 4's read at 124 therefore appears once.
    Answers(11 * 4);  // the tables follow in turn, one per round
    EXPECT_THAT(tables, ElementsAre(1, 2, 3, 4, 1));
    EXPECT_EQ(CountOf(Read(124, 31)), 1u);
}

// With spectrumReady false the meter leaves the channel register as written, so the cycle sees the
// request as pending and neither repeats nor releases it.
TEST_F(ExchangeCycle, ChunkNotReadyMakesTheRoundNineRequestsAndPollsAgain) {
    meter.spectrumReady = false;
    comm.RestartCycle();
    Answers(10);  // the request is written, the meter has not answered it: no release
    // A value of 1 means a chunk request is still waiting for the meter.
    EXPECT_EQ(comm.SpectrumRequest(), 1);
    // The last logged request is the next round's step 1, already on the line; the comparison
    // starts there.
    const size_t secondRound = meter.requests.size() - 1;
    Answers(9);
    // Without the request and the release the round is nine requests; the tenth element is the
    // following round's step 1.
    EXPECT_THAT(RequestsFrom(secondRound),
                ElementsAre(Read(0, 22), Write(20, {kAccessCode}), Read(22, 9), Read(155, 12), Read(0, 22),
                            Read(0, 22), Read(167, 47), Read(214, 20), Read(62, 31), Read(0, 22)));

    // 81 is what the meter shows for channel 1 once a chunk is ready (80 + channel), with its
    // start at 1000.
    meter.registers[reg::SpectrumChannel] = 81;  // ready now
    meter.registers[reg::SpectrumStart] = 1000;
    const size_t thirdRound = meter.requests.size() - 1;
    Answers(10);
    // Skipping the six requests before the register block read, the release write with 0 returns
    // now that the chunk is ready, and the round reads table 3.
    EXPECT_THAT(RequestsFrom(thirdRound + 6),
                ElementsAre(Read(167, 47), Write(167, {0}), Read(214, 20), Read(93, 31), Read(0, 22)));
    // One chunk of 45 points stored: codes 1000 to 1044.
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 45);
}

// The command is recorded after step 1 has left as a plain read, so this round's step 2 still
// writes only the access code and the command stays pending.
TEST_F(ExchangeCycle, CommandRecordedBetweenStepsOneAndTwoGoesInTheNextRound) {
    comm.RestartCycle();  // step 1 outstanding, reading: no command yet
    comm.SetScanRange(2000, 2100, 2);
    Answers(2);
    EXPECT_EQ(meter.requests[1], Write(20, {kAccessCode}));
    EXPECT_EQ(comm.CommandKind(), MeterCommand::ScanRange);

    Answers(9);  // rest of the round
    Answers(2);
    // Index 11 is round two's first request: step 1 now writes the scan data to 24 and step 2
    // writes command code 19 to 21 in place of the access code.
    EXPECT_THAT(RequestsFrom(11), ElementsAre(Write(24, {2000, 2100, 2}), Write(21, {19}), Read(22, 9)));
    EXPECT_EQ(comm.CommandKind(), 0);
}

// Each case gives the step 1 request (a data write, or the plain read when the command has no
// data) and the step 2 request (usually the code write to 21).
TEST_F(ExchangeCycle, EachCommandTakesItsPlaceInStepsOneAndTwo) {
    const std::vector<uint16_t> table = {273, 5000, 0, 5100, 500, 5200, 1000};  // header and 3 points
    const struct {
        const char* name;
        std::function<void()> record;
        Request step1, step2;
    } cases[] = {
        {"baud", [&] { comm.SetMeterBaud(7 | kBaudOneStopBit); }, Read(0, 22), Write(21, {(0x87 << 8) + 15})},
        {"address", [&] { comm.SetMeterAddress(12); }, Read(0, 22), Write(21, {(12 << 8) + 16})},
        {"calibration frequency", [&] { comm.SetCalibrationFreq(9100, 6000); }, Write(22, {9100, 6000}),
         Write(21, {20})},
        {"current output", [&] { comm.SetCurrentOutput(0, 2500); }, Write(27, {0, 2500}), Write(21, {25})},
        {"algorithm",
         [&] {
             comm.SetAlgorithm({1, 2, 3, 4, 5, 6, 7, 8});
         },
         Write(155, {1, 2, 3, 4, 5, 6, 7, 8}), Write(21, {28})},
        {"hardware",
         [&] {
             comm.SetConfiguration({1, 2, 3, 4, 5, 6, 7, 8, 9});
         },
         Write(214, {1, 2, 3, 4, 5, 6, 7, 8, 9}), Write(21, {34})},
        {"table 2", [&] { comm.WriteTable(2, table); }, Write(62, table), Write(21, {22})},
        {"select", [&] { comm.SelectCalibration(3); }, Write(164, {3}), Write(20, {kAccessCode})},
        {"add", [&] { comm.AddCalibration(); }, Read(0, 22), Write(21, {29})},
        {"dry", [&] { comm.DryCalibration(); }, Read(0, 22), Write(21, {30})},
        {"delete", [&] { comm.DeleteCalibration(); }, Read(0, 22), Write(21, {31})},
        {"empty", [&] { comm.EmptyCalibration(); }, Read(0, 22), Write(21, {33})},
    };
    for (const auto& c : cases) {
        c.record();
        // Restarting puts step 1 on the line at once, so the last logged request is this case's
        // step 1; the round the previous case left open is dropped.
        comm.RestartCycle();
        const size_t first = meter.requests.size() - 1;
        // Two answers cover steps 1 and 2; step 3's read is then written, and the command is done.
        Answers(2);
        EXPECT_THAT(RequestsFrom(first), ElementsAre(c.step1, c.step2, Read(22, 9))) << c.name;
        EXPECT_EQ(comm.CommandKind(), 0) << c.name;
    }
    // Table numbers outside 1..4 record nothing, so no command is pending afterwards.
    comm.WriteTable(5, table);  // no such table
    comm.WriteTable(0, table);
    EXPECT_EQ(comm.CommandKind(), 0);
}

TEST_F(ExchangeCycle, ChunksCoverTheScanThenTheNextChannel) {
    std::vector<int> pointsOfFirstChunk;
    // Packs the meter's answer and the frequency code into one int: channel 1 answers 81, so its
    // first point is 81 * 100000 + 1000.
    comm.OnSpectrumPoint = [&](uint16_t answer, int code) {
        if (pointsOfFirstChunk.size() < 45)
            pointsOfFirstChunk.push_back(answer * 100000 + code);
    };
    comm.RestartCycle();
    ASSERT_TRUE(RunUntil([&] { return ChunkRequests().size() >= 5; }));
    // The third chunk starts at 1055, not 1090, so that its 45 points end at 1099; channel 2 then
    // starts again at the scan start.
    EXPECT_THAT(ChunkRequests(), ElementsAre(ElementsAre(1, 1000), ElementsAre(1, 1045), ElementsAre(1, 1055),
                                             ElementsAre(2, 1000), ElementsAre(2, 1045)));
    EXPECT_EQ(pointsOfFirstChunk.front(), 81 * 100000 + 1000);
    EXPECT_EQ(pointsOfFirstChunk.back(), 81 * 100000 + 1044);
    // The last chunk of a pass ends one step below the scan end.
    EXPECT_EQ(comm.LiveSpectrum[1099], (TSpectrumPoint{1099, 1099, kNoValue, kNoValue}));
    EXPECT_FALSE(comm.LiveSpectrum[1100].HasValue());
    // Codes 1000 to 1099 make 100 measured points; the scan end 1100 is never stored.
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 100);
}

// Changing the scan registers mid-pass drops channel 2's sweep and starts over with channel 1 at
// the new start.
TEST_F(ExchangeCycle, ChangedScanRangeRestartsTheSweepWithChannelOne) {
    comm.RestartCycle();
    ASSERT_TRUE(RunUntil([&] { return ChunkRequests().size() >= 4; }));  // channel 2 has begun
    SetScan(3000, 3200, 2);
    ASSERT_TRUE(RunUntil([&] { return ChunkRequests().size() >= 6; }));
    // With step 2 a chunk covers 3000..3088, so the next chunk starts at 3090.
    EXPECT_THAT(ChunkRequests().back(), ElementsAre(1, 3090));
    EXPECT_THAT(ChunkRequests()[4], ElementsAre(1, 3000));
}

TEST_F(ExchangeCycle, ChunksAtTheTopOfTheImageStoreNothingBeyondIt) {
    int points = 0;
    comm.OnSpectrumPoint = [&](uint16_t, int) { ++points; };
    SetScan(11950, 11999, 2);  // 45 points of step 2 would run to 12038
    comm.RestartCycle();
    Answers(11);
    // Only the codes 11950, 11952 ... 11998 are stored: (11998 - 11950) / 2 + 1 = 25 points.
    EXPECT_EQ(points, 25);
    EXPECT_TRUE(comm.LiveSpectrum[11998].HasValue());

    SetScan(11960, 11999, 1);  // a chunk starting at 11954 or above is not stored, but released
    comm.ClearSpectrum();
    points = 0;
    // Runs until the chunk at the new scan start 11960 is requested, then lets one more round
    // answer it.
    ASSERT_TRUE(RunUntil([&] { return ChunkRequests().back() == std::vector<uint16_t>{1, 11960}; }));
    Answers(11);
    EXPECT_EQ(points, 0);
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 0);
    // Release writes still go out for chunks that store nothing.
    EXPECT_GE(CountOf(Write(167, {0})), 2u);
}

// One way to spoil the answer to step 2's command code write, with the error code the test expects
// to see reported.
struct LineFault {
    const char* name;
    bool exception;  ///< an exception answer; otherwise a corrupted answer
    int code;
};

// Gives each parameterised case its name in test output.
void PrintTo(const LineFault& fault, std::ostream* out) {
    *out << fault.name;
}

class CommandWriteFault : public ExchangeCycle, public ::testing::WithParamInterface<LineFault> {};

TEST_P(CommandWriteFault, LeavesTheCommandPendingForTheNextRound) {
    comm.SetScanRange(2000, 2100, 2);
    // An exception answer is set up on the meter before the cycle starts; the corrupted answer is
    // set on the line after step 1 has been answered.
    if (GetParam().exception)
        meter.FailNext(Write(21, {19}), 4);
    comm.RestartCycle();  // step 1 is answered at once; the fault hits step 2's answer
    if (!GetParam().exception)
        line.CorruptNextAnswer(4);
    Answers(2);
    // Exactly one error, for function 16, carrying the exception code or the code for the
    // corrupted answer.
    EXPECT_THAT(errors, ElementsAre(std::make_pair(16, GetParam().code)));
    EXPECT_FALSE(comm.LinkOk());
    EXPECT_EQ(comm.CommandKind(), MeterCommand::ScanRange);
    // The third request is still the usual step 3 read: the cycle goes on after the fault.
    EXPECT_EQ(meter.requests[2], Read(22, 9));  // the cycle goes on

    // The rest of round one, then steps 1 and 2 of round two, which write the command's data and
    // code a second time.
    Answers(9 + 2);
    EXPECT_EQ(CountOf(Write(24, {2000, 2100, 2})), 2u);
    EXPECT_EQ(CountOf(Write(21, {19})), 2u);
    EXPECT_EQ(comm.CommandKind(), 0);
    EXPECT_TRUE(comm.LinkOk());
}

// The test name suffix is taken from LineFault::name.
INSTANTIATE_TEST_SUITE_P(Faults, CommandWriteFault,
                         ::testing::Values(LineFault{"ExceptionAnswer", true, 4},
                                           LineFault{"CrcError", false, 253}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeCycle, FailedSpectrumRequestIsAskedAgain) {
    // The first spectrum request answers with exception 4, so no request is left pending.
    meter.FailNext(Write(167, {1, 1000}), 4);
    comm.RestartCycle();
    Answers(11);
    // 0 means no chunk request is outstanding, so the next round asks for the same chunk again.
    EXPECT_EQ(comm.SpectrumRequest(), 0);
    Answers(11);
    EXPECT_EQ(CountOf(Write(167, {1, 1000})), 2u);
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 45);
}

// Closing drops the outstanding request without an error; the cycle writes nothing until it is
// restarted.
TEST_F(ExchangeCycle, ClosedPortStopsTheCycleUntilRestarted) {
    comm.RestartCycle();
    Answers(3);
    comm.Close();  // the outstanding request is forgotten: no answer time runs out for it
    const size_t seen = meter.requests.size();
    Answers(20);
    EXPECT_EQ(meter.requests.size(), seen);
    EXPECT_TRUE(errors.empty());

    // Restarted on the closed port, every request fails as silence, so windows show the fault.
    comm.RestartCycle();
    Answers(3);
    // Steps 1, 2 and 3 each fail on the closed port: a read, the access-code write, a read, all
    // with the same code, and the meter sees none of them.
    EXPECT_THAT(errors, ElementsAre(std::make_pair(3, 251), std::make_pair(16, 251), std::make_pair(3, 251)));
    EXPECT_EQ(meter.requests.size(), seen);

    // The settings are written back with the port name before restarting; after that the meter
    // sees a normal round from step 1.
    link::TPortSettings settings = comm.Settings();
    settings.PortName = "ttyS0";
    comm.SetSettings(settings);
    comm.RestartCycle();
    Answers(2);
    EXPECT_THAT(RequestsFrom(seen), ElementsAre(Read(0, 22), Write(20, {kAccessCode}), Read(22, 9)));
}

}  // namespace
}  // namespace zid::meter1::test
