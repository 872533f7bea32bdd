// The programs' input watch on a real pseudo-terminal: it tells when bytes arrive, stays quiet when
// disabled, and follows the device to the descriptor of a reopened port.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

#include "platform/PosixSerialDevice.h"
#include "platform/QtInputWatchService.h"

namespace zid::platform {
namespace {

class QtInputWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        far_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(far_, 0);
        ASSERT_EQ(grantpt(far_), 0);
        ASSERT_EQ(unlockpt(far_), 0);
        name_ = std::string(ptsname(far_)).substr(5);  // "pts/N"
        ASSERT_TRUE(device_.Open(name_)) << device_.LastError();
        watch_ = watches_.CreateWatch(device_);
        watch_->SetOnReady([this] {
            ++ready_;
            uint32_t flags = 0;
            std::vector<uint8_t> bytes(device_.BytesAvailable(flags));
            device_.Read(bytes.data(), bytes.size());  // a level-triggered watch wants them read
        });
    }
    void TearDown() override {
        watch_.reset();
        device_.Close();
        if (far_ >= 0)
            close(far_);
    }
    void Send(uint8_t byte) { ASSERT_EQ(write(far_, &byte, 1), 1); }
    /// Runs the event loop until `done` or a generous bound (a pty moves bytes through a work queue).
    bool RunUntil(const std::function<bool()>& done, int milliseconds = 2000) {
        const QDeadlineTimer deadline(milliseconds);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return done();
    }

    int argc_ = 1;
    char arg0_[8] = "test";
    char* argv_[1] = {arg0_};
    QCoreApplication app_{argc_, argv_};
    int far_ = -1;
    std::string name_;
    PosixSerialDevice device_;
    QtInputWatchService watches_;
    std::unique_ptr<InputWatch> watch_;
    int ready_ = 0;
};

TEST_F(QtInputWatchTest, TellsWhenBytesArriveOnlyWhileEnabled) {
    EXPECT_FALSE(watch_->Enabled());
    Send(0x11);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ready_, 0);

    watch_->SetEnabled(true);  // a byte already waiting is told at once
    EXPECT_TRUE(watch_->Enabled());
    ASSERT_TRUE(RunUntil([this] { return ready_ == 1; }));
    Send(0x22);
    ASSERT_TRUE(RunUntil([this] { return ready_ == 2; }));

    watch_->SetEnabled(false);
    Send(0x33);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ready_, 2);
}

TEST_F(QtInputWatchTest, FollowsTheDeviceToAReopenedPort) {
    watch_->SetEnabled(true);
    device_.Close();
    ASSERT_TRUE(device_.Open(name_));
    watch_->SetEnabled(true);
    Send(0x44);
    EXPECT_TRUE(RunUntil([this] { return ready_ == 1; }));
}

}  // namespace
}  // namespace zid::platform
