// libmodbus, an independent MODBUS RTU master, against the meter-sim program serving a
// second-generation meter on a pseudo-terminal: functions 3 and 16 as any master sends them.
#include <modbus/modbus.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "support/ChildProcess.h"

namespace zid::metersim::test {
namespace {

namespace reg = meter2::reg;

/// A libmodbus RTU client on the simulator's device.
class LibmodbusClient {
public:
    // Opens an 8N1 RTU context on the device, sets slave 1 and a one-second response timeout.
    // Connected() is false when any step before the timeout fails.
    LibmodbusClient(const std::string& device, int baud) {
        context_ = modbus_new_rtu(device.c_str(), baud, 'N', 8, 1);
        connected_ = context_ && modbus_set_slave(context_, 1) == 0 && modbus_connect(context_) == 0;
        if (connected_)
            modbus_set_response_timeout(context_, 1, 0);
    }
    // Closes and frees only when modbus_new_rtu returned a context.
    ~LibmodbusClient() {
        if (context_) {
            modbus_close(context_);
            modbus_free(context_);
        }
    }
    bool Connected() const { return connected_; }
    modbus_t* Context() { return context_; }
    // Returns the registers read, or an empty vector when libmodbus reports any count but `count`.
    // The callers check the size to tell the two apart.
    std::vector<uint16_t> Read(int start, int count) {
        std::vector<uint16_t> values(static_cast<size_t>(count));
        if (modbus_read_registers(context_, start, count, values.data()) != count)
            return {};
        return values;
    }

private:
    modbus_t* context_ = nullptr;
    bool connected_ = false;
};

TEST(GenTwoInterop, LibmodbusReadsAndWritesTheSimulatedMeter) {
    // Starts the simulator as a child serving a second-generation meter on a pseudo-terminal at
    // 38400 baud.
    testsupport::ChildProcess sim(METER_SIM_PATH, {"--generation", "2", "--pty", "--baud", "38400"});
    // The first line the simulator prints is the device path of the pseudo-terminal, which must
    // start with /dev/.
    const std::string device = sim.ReadLine();
    ASSERT_EQ(device.rfind("/dev/", 0), 0u) << device;
    LibmodbusClient client(device, 38400);
    ASSERT_TRUE(client.Connected()) << modbus_strerror(errno);

    // Each read block of the register map must come back whole in one request.
    for (const reg::TBlock& block : reg::ReadBlocks) {
        EXPECT_EQ(client.Read(block.first, block.count).size(), block.count) << "block " << block.first;
    }
    const std::vector<uint16_t> measurement = client.Read(0, 44);
    ASSERT_EQ(measurement.size(), 44u);
    // The firmware register must decode to version 65 or later.
    EXPECT_GE(meter2::VersionNumber(measurement[reg::FirmwareVersion]), 65);
    EXPECT_NEAR(measurement[reg::Moisture], 1250, 60);

    const uint16_t averaging[] = {12, 250, 5};
    ASSERT_EQ(modbus_write_registers(client.Context(), reg::AverageCount, 3, averaging), 3)
        << modbus_strerror(errno);
    EXPECT_EQ(client.Read(reg::AverageCount, 3), (std::vector<uint16_t>{12, 250, 5}));
    const uint16_t shifts[] = {0xFFCE, 25};  // -0.5 % and 0.25 % for tables 1 and 2
    ASSERT_EQ(modbus_write_registers(client.Context(), reg::MoistureShift(1), 2, shifts), 2);
    EXPECT_EQ(client.Read(reg::MoistureShift(1), 2), (std::vector<uint16_t>{0xFFCE, 25}));

    // The meter's exceptions reach libmodbus as MODBUS exceptions.
    const uint16_t one = 1;
    // Moisture is a measured register, so the write is refused with illegal data address, which
    // libmodbus reports as EMBXILADD in errno.
    EXPECT_EQ(modbus_write_registers(client.Context(), reg::Moisture, 1, &one), -1);
    EXPECT_EQ(errno, EMBXILADD);
    const uint16_t unknownCommand[] = {4, 0, 0};
    // Command code 4 is unknown, so the write is refused with illegal data value (EMBXILVAL).
    EXPECT_EQ(modbus_write_registers(client.Context(), reg::CommandCode, 3, unknownCommand), -1);
    EXPECT_EQ(errno, EMBXILVAL);
    uint16_t beyond[2];
    // Register 960 is the last one, so a read of two from there runs past the map.
    EXPECT_EQ(modbus_read_registers(client.Context(), 960, 2, beyond), -1);
    EXPECT_EQ(errno, EMBXILADD);
    // Stop sends SIGTERM, and the simulator must then end with 0.
    EXPECT_EQ(sim.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace zid::metersim::test
