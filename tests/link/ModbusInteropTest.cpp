// Our master and slave port against libmodbus (an independent MODBUS RTU implementation) over
// a socat pseudo-terminal pair: both sides must agree on every frame and every value.
#include <modbus/modbus.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "link/Modbus.h"
#include "link/ModbusSlave.h"
#include "support/RealTimeTimers.h"
#include "support/SocatPtyPair.h"

namespace zid::link {
namespace {

using testsupport::RealTimeTimers;
using testsupport::SocatPtyPair;
using Events = std::vector<std::string>;

// The answer time set in every TPortSettings of our ports here.
constexpr int kAnswerTime = 300;
// The limit handed to RunUntil while waiting for one notification.
constexpr int kWait = 5000;

/// A libmodbus RTU server with `count` holding registers (1000 + 7i), on its own thread.
class LibmodbusServer {
public:
    LibmodbusServer(const std::string& portName, int count) {
        // libmodbus opens the device path at 9600 baud, no parity, 8 data bits and 1 stop bit,
        // which our master matches with baud index 5.
        context_ = modbus_new_rtu(("/dev/" + portName).c_str(), 9600, 'N', 8, 1);
        // Only holding registers are allocated. Each starts at 1000 + 7 × index (1000, 1007, 1014
        // and on), so every value shows which register it came from.
        mapping_ = modbus_mapping_new(0, 0, count, 0);
        for (int i = 0; i < count; ++i)
            mapping_->tab_registers[i] = static_cast<uint16_t>(1000 + 7 * i);
    }
    ~LibmodbusServer() {
        // The thread is joined before the context is closed, since it keeps receiving on that
        // context.
        Stop();
        if (context_) {
            modbus_close(context_);
            modbus_free(context_);
        }
        modbus_mapping_free(mapping_);
    }
    bool Start() {
        // Any failed libmodbus step returns false and leaves errno for the caller's message.
        if (!context_ || modbus_set_slave(context_, 1) != 0 || modbus_connect(context_) != 0)
            return false;
        // Wake up now and then to notice Stop.
        modbus_set_indication_timeout(context_, 0, 100000);
        // The loop serves one query at a time. A receive that times out or fails returns zero or
        // less and is skipped. modbus_reply also answers out-of-range reads with an exception.
        thread_ = std::thread([this] {
            uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
            while (!stop_) {
                const int length = modbus_receive(context_, query);
                if (length > 0)
                    modbus_reply(context_, query, length, mapping_);
            }
        });
        return true;
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    /// Only while the server thread is not running.
    uint16_t Register(int index) const { return mapping_->tab_registers[index]; }

private:
    modbus_t* context_ = nullptr;
    modbus_mapping_t* mapping_ = nullptr;
    // Atomic because the test thread sets it while the server thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

/// Our master on a real device in wall-clock time, with its notifications logged.
struct LoggedMaster {
    LoggedMaster(RealTimeTimers& timers, const std::string& portName)
        : master(DefaultSerialDevices(), timers, 48) {
        master.OnError = [this](uint8_t f, uint8_t r) {
            events.push_back("error " + std::to_string(f) + " " + std::to_string(r));
        };
        master.OnRegistersRead = [this](uint16_t s, uint16_t c) {
            events.push_back("read " + std::to_string(s) + " " + std::to_string(c));
        };
        master.OnRegistersWritten = [this](uint16_t s, uint16_t c) {
            events.push_back("written " + std::to_string(s) + " " + std::to_string(c));
        };
        TPortSettings s;
        s.PortName = portName;
        s.BaudRate = 5;
        s.TimeOut = kAnswerTime;
        master.SetSettings(s);
    }
    /// Runs the timers until the request's one notification arrived; returns it.
    std::string Await(RealTimeTimers& timers) {
        // Only an event added after this call counts. On timeout the result is "nothing", so a
        // failed assertion shows plainly.
        const size_t before = events.size();
        timers.RunUntil([&] { return events.size() > before; }, kWait);
        return events.size() > before ? events.back() : "nothing";
    }

    TMODBUS master;
    Events events;
};

TEST(ModbusInterop, OurMasterReadsAndWritesALibmodbusServer) {
    SocatPtyPair pair;
    if (!pair.Ready())
        GTEST_SKIP() << pair.Problem();
    LibmodbusServer server(pair.NameB(), 100);
    ASSERT_TRUE(server.Start()) << modbus_strerror(errno);
    RealTimeTimers timers;
    LoggedMaster logged(timers, pair.NameA());
    TMODBUS& master = logged.master;
    ASSERT_TRUE(master.IsOpen()) << master.LastOpenError();

    // Each value must be 1000 + 7i; register 19, for example, holds 1133.
    master.ReadRegisters(0, 20);
    ASSERT_EQ(logged.Await(timers), "read 0 20");
    for (uint16_t i = 0; i < 20; ++i)
        EXPECT_EQ(master.GetRegister(i), 1000 + 7 * i);

    master.ReadRegisters(50, 45);  // a spectrum chunk's size
    ASSERT_EQ(logged.Await(timers), "read 50 45");
    for (uint16_t i = 50; i < 95; ++i)
        EXPECT_EQ(master.GetRegister(i), 1000 + 7 * i);

    master.ClearWriteList();
    // Ten consecutive registers in the write list go out as one write, reported as start 10 with
    // count 10.
    for (uint16_t i = 10; i < 20; ++i)
        master.AddRegister(i, static_cast<uint16_t>(0xA000 + i));
    master.WriteRegisters();
    ASSERT_EQ(logged.Await(timers), "written 10 10");

    master.ReadRegisters(10, 10);
    ASSERT_EQ(logged.Await(timers), "read 10 10");
    for (uint16_t i = 10; i < 20; ++i)
        EXPECT_EQ(master.GetRegister(i), 0xA000 + i);

    // 95 + 10 = 105 runs past the 100 registers, so libmodbus answers function 3 with exception
    // code 2.
    master.ReadRegisters(95, 10);  // past the server's 100 registers: its exception answer
    EXPECT_EQ(logged.Await(timers), "error 3 2");

    // The server thread is stopped first, as Register requires.
    server.Stop();
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(server.Register(i), 0xA000 + i);
    // Registers 9 and 20 keep their start values, so the write touched exactly 10 to 19.
    EXPECT_EQ(server.Register(9), 1000 + 7 * 9);
    EXPECT_EQ(server.Register(20), 1000 + 7 * 20);
}

TEST(ModbusInterop, LibmodbusClientReadsOurSlavePort) {
    SocatPtyPair pair;
    if (!pair.Ready())
        GTEST_SKIP() << pair.Problem();
    RealTimeTimers timers;
    // 234 registers holding 0x3000 + 3i, served by our slave at address 17 to a libmodbus client
    // on its own thread.
    TArrayOfRegisters registers(234);
    for (size_t i = 0; i < registers.size(); ++i)
        registers[i] = static_cast<uint16_t>(0x3000 + 3 * i);
    TMODBUSSlave slave(DefaultSerialDevices(), timers, registers, registers.size());
    Events errors;
    slave.OnError = [&](uint8_t f, uint8_t r) {
        errors.push_back(std::to_string(f) + " " + std::to_string(r));
    };
    TPortSettings s;
    s.PortName = pair.NameA();
    s.SlaveAddress = 17;
    s.TimeOut = 1;
    slave.SetSettings(s);
    ASSERT_TRUE(slave.IsOpen()) << slave.LastOpenError();
    slave.Start();

    struct Read {
        // -2 marks a read that never ran, distinct from the -1 libmodbus returns on failure.
        int start, count, result = -2;
        std::vector<uint16_t> values;
    };
    // The reads are 0–19, then 100–224 (125 registers), then 224–233 ending exactly at the array's
    // end, then 230–239 running past it, and finally one register at 5.
    std::vector<Read> reads = {
        {0, 20, -2, {}}, {100, 125, -2, {}}, {224, 10, -2, {}}, {230, 10, -2, {}}, {5, 1, -2, {}}};
    int writeResult = -2;
    std::atomic<bool> done{false};
    std::string clientProblem;
    // The client blocks on each request, so it runs apart from the main thread, which drives the
    // slave's timers.
    std::thread client([&] {
        modbus_t* context = modbus_new_rtu(("/dev/" + pair.NameB()).c_str(), 9600, 'N', 8, 1);
        if (!context || modbus_set_slave(context, 17) != 0 || modbus_connect(context) != 0) {
            clientProblem = modbus_strerror(errno);
            done = true;
            return;
        }
        for (Read& read : reads) {
            read.values.assign(static_cast<size_t>(read.count), 0);
            // The read past the array is never answered: do not wait long for it.
            modbus_set_response_timeout(context, 0, read.start == 230 ? 300000 : 1500000);
            read.result = modbus_read_registers(context, read.start, read.count, read.values.data());
            if (read.start == 230) {
                modbus_set_response_timeout(context, 0, 300000);
                // A single-register write with function 6 right after the unanswered read; it is
                // expected to time out as well.
                writeResult = modbus_write_register(context, 0, 5);  // function 6: not answered
            }
        }
        modbus_close(context);
        modbus_free(context);
        done = true;
    });
    // The main thread runs the timers the slave works on until the client finishes, for at most
    // 20000.
    timers.RunUntil([&] { return done.load(); }, 20000);
    client.join();
    ASSERT_EQ(clientProblem, "");

    for (const Read& read : reads) {
        if (read.start == 230) {
            // With no answer, libmodbus times out and returns -1.
            EXPECT_EQ(read.result, -1) << "a read past the array must not be answered";
            continue;
        }
        ASSERT_EQ(read.result, read.count) << "read from " << read.start;
        for (int i = 0; i < read.count; ++i)
            EXPECT_EQ(read.values[static_cast<size_t>(i)], registers[static_cast<size_t>(read.start + i)])
                << "register " << read.start + i;
    }
    EXPECT_EQ(writeResult, -1);
    // The slave reports two errors in this order: the read past the array as "3 2", then the
    // function-6 write as "0 254".
    EXPECT_EQ(errors, (Events{"3 2", "0 254"}));
}

TEST(ModbusInterop, OurMasterReadsOurSlavePortOverPseudoTerminals) {
    SocatPtyPair pair;
    if (!pair.Ready())
        GTEST_SKIP() << pair.Problem();
    RealTimeTimers timers;
    TArrayOfRegisters registers(234);
    // i × 257 puts i in both the high and the low byte of each word; register 167, for example,
    // holds 0xA7A7.
    for (size_t i = 0; i < registers.size(); ++i)
        registers[i] = static_cast<uint16_t>(i * 257);
    TMODBUSSlave slave(DefaultSerialDevices(), timers, registers, registers.size());
    TPortSettings s;
    s.PortName = pair.NameB();
    s.BaudRate = 13;  // 256000 on both ends; ptys pass any rate
    slave.SetSettings(s);
    ASSERT_TRUE(slave.IsOpen()) << slave.LastOpenError();
    slave.Start();

    LoggedMaster logged(timers, pair.NameA());
    // Starts from the master's current record, already open on NameA at index 5, so changing only
    // the rate keeps the same handle.
    TPortSettings m = logged.master.Settings();
    m.PortName = pair.NameA();
    m.BaudRate = 13;
    logged.master.SetSettings(m);
    // 47 registers from 167 end at 213, inside the 234.
    logged.master.ReadRegisters(167, 47);
    ASSERT_EQ(logged.Await(timers), "read 167 47");
    for (uint16_t i = 167; i < 214; ++i)
        EXPECT_EQ(logged.master.GetRegister(i), registers[i]);
}

}  // namespace
}  // namespace zid::link
