#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/StationSettings.h"
#include "link/PortSettings.h"
#include "meter-sim/GenOneMeter.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/LocaleFormats.h"
#include "platform/ScriptedDialogs.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::korvel {

/// A simulated first-generation meter on an in-memory line, polled by the protocol object in
/// virtual time, with scripted dialogs and a settings record: what the station's dialogs work
/// against. The line carries a frame only when both ends use the same rate and stop bits, as a
/// real line does, so that changing the meter's baud rate cuts the link until the PC follows.
class MeterFixture : public testing::Test {
protected:
    static constexpr int kAnswerMs = 20;
    static constexpr char kPort[] = "ttyUSB0";

    MeterFixture()
        : line([this](const std::vector<uint8_t>& frame) { return Answer(frame); }), comm(line, timers) {
        // Decimal comma: every typed number must take either separator.
        platform::LocaleFormats formats;
        formats.decimalSeparator = ',';
        formats.listSeparator = ';';
        platform::SetCurrentLocale(formats);
        cfg.Port.PortName = kPort;
        cfg.Port.TimeOut = kAnswerMs;
        comm.OnProgress = [this](int percent) { progress.push_back(percent); };
        comm.SetSettings(cfg.Port);
        comm.RestartCycle();
    }
    ~MeterFixture() override { platform::SetCurrentLocale(platform::LocaleFormats{}); }

    std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame) {
        const platform::SerialLineSettings settings = line.LineSettings();
        const uint8_t meterStopBits = meter.OneStopBit() ? 0 : 2;
        if (settings.baudRate != link::BaudRates[meter.BaudIndex()] || settings.stopBits != meterStopBits)
            return {};  // the meter hears noise, not a frame
        return meter.HandleFrame(frame);
    }

    /// Simulated time for the meter, the line and the protocol object together.
    void Run(int milliseconds) {
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
            meter.Advance(10);
            timers.Advance(10);
        }
        QApplication::processEvents();
    }
    /// Runs until `done` holds; false when it did not within `limitMs`.
    bool RunUntil(const std::function<bool()>& done, int limitMs) {
        for (int elapsed = 0; elapsed < limitMs; elapsed += 10) {
            if (done())
                return true;
            Run(10);
        }
        return done();
    }
    /// A job has ended the way a finished one does: idle again, 100 % reported.
    bool JobFinished() const {
        return comm.JobState() == 0 && std::find(progress.begin(), progress.end(), 100) != progress.end();
    }

    /// Writes of register 21 with `code` on the line.
    int CommandWrites(uint16_t code) const {
        int count = 0;
        for (const std::vector<uint8_t>& frame : line.WrittenFrames()) {
            // Function 16, one register: address, 0x10, start, count, bytes, value, CRC.
            if (frame.size() == 11 && frame[1] == 0x10 && frame[2] == 0 &&
                frame[3] == meter1::reg::CommandRegister && ((frame[7] << 8) | frame[8]) == code)
                ++count;
        }
        return count;
    }

    template <typename T>
    static T* Find(const QWidget& window, const char* name) {
        T* child = window.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Type(const QWidget& window, const char* name, const QString& text) {
        Find<QLineEdit>(window, name)->setText(text);
    }
    static QString Text(const QWidget& window, const char* name) {
        return Find<QLineEdit>(window, name)->text();
    }
    static void Click(const QWidget& window, const char* name) {
        Find<QAbstractButton>(window, name)->click();
    }

    platform::VirtualTimers timers;
    metersim::TGenOneMeter meter;
    testsupport::MemoryLine line;
    meter1::TZidurivaComm comm;
    common::TNdxCfg cfg;
    platform::ScriptedDialogs dialogs;
    std::vector<int> progress;
};

}  // namespace zid::korvel
