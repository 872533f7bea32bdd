/*
 * Runs the configurator's windows against a simulated meter on an in-memory line, all in virtual
 * time, and drives them the way a user would. Each frame the configurator writes reaches Answer,
 * which passes it to the meter and then overwrites any registers listed in `pinned` in read
 * answers. Run steps the meter and the configurator's timers together, so polling, answers and
 * screen updates happen in a fixed order. A test writes or keeps the settings file, calls Start to
 * build a fresh window set from it, and calls Close to destroy that set again. The context holds
 * references to the members declared before it, and windows is destroyed first.
 */
#pragma once
// The configurator with its windows, driven as a user drives it, against a simulated meter on an
// in-memory line and in virtual time.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "link/ModbusCrc.h"
#include "meter-sim/GenOneMeter.h"
#include "meter1/MeterCommands.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/LocaleFormats.h"
#include "platform/ScriptedDialogs.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"
#include "tamrik/QxMainForm.h"
#include "tamrik/QxStatusBar.h"
#include "tamrik/TamrikWindows.h"
#include "widgets/ProcessForm.h"

namespace zid::tamrik {

namespace reg = meter1::reg;
using Panel = TQxStatusBar::Panel;

/// The simulated meter's calibrations finish well inside the job machine's one-second check.
inline metersim::TGenOneOptions QuickMeter() {
    metersim::TGenOneOptions options;
    options.calibrationMilliseconds = 500;
    return options;
}

class TamrikTest : public ::testing::Test {
protected:
    static constexpr char kPort[] = "ttyUSB0";

    // Every test starts with the default locale and a settings file holding port, baud index 5,
    // timeout, slave address and the R, W and gain values that the live tests expect to see in
    // their fields.
    void SetUp() override {
        platform::SetCurrentLocale(platform::LocaleFormats{});
        ASSERT_TRUE(directory.isValid());
        WriteSettings(
            "[Port]\nPortName=ttyUSB0\nBaudRate=5\nTimeOut=20\nSlaveAddress=1\n"
            "[Main]\nMainR=20\nWaveR=150\nKu=1\n");
    }
    // Destroys the windows while the timers, line and dialogs they were built on still exist.
    void TearDown() override { windows.reset(); }

    // Overwrites Tamrik.ini in the temporary directory, so it must be called before Start to take
    // effect.
    void WriteSettings(const std::string& text) { std::ofstream(SettingsFile()) << text; }
    std::string SettingsFile() const { return (directory.path() + "/Tamrik.ini").toStdString(); }
    std::string ReadSettings() const {
        std::ifstream file(SettingsFile());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string Path(const char* name) const { return (directory.path() + "/" + name).toStdString(); }

    // Each call builds a new window set that reads the settings file as it stands, and
    // processEvents lets the show finish before the test reads any widget.
    void Start() {
        windows = std::make_unique<TTamrikWindows>(context);
        Main().show();
        QApplication::processEvents();
    }
    // Closing the main window before the reset is the step that writes the settings, as the test
    // that reads MainR=25 back relies on.
    void Close() {
        Main().close();
        windows.reset();
    }

    /// Virtual time for the configurator and the meter alike.
    void Run(int milliseconds) {
        // Time advances in 10 ms steps, the meter before the timers, so each tick of the
        // configurator sees the meter already moved on. A span that is not a multiple of 10 rounds
        // up: Run(15) advances 20 ms.
        for (int t = 0; t < milliseconds; t += 10) {
            meter.Advance(10);
            timers.Advance(10);
        }
        QApplication::processEvents();
    }

    TQxMainForm& Main() { return windows->Main(); }
    meter1::TZidurivaComm& Comm() { return Main().Comm(); }
    QString PanelText(Panel panel) { return Main().Status().Text(panel); }
    template <typename T>
    T* Find(const char* name) {
        // A missing child is recorded as a non-fatal failure that names it, and nullptr is
        // returned.
        T* child = Main().findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Field(const char* name) { return Find<QLineEdit>(name)->text(); }
    void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
    void ShowPage(const char* name) { Main().Pages().setCurrentWidget(Find<QWidget>(name)); }

    /// Writes of register 21 with `code`, as the line carried them.
    int CommandWrites(uint16_t code) const {
        // Compares only the low byte of the start address, at frame[3], and reads the written
        // value big-endian from bytes 7 and 8.
        int count = 0;
        for (const std::vector<uint8_t>& frame : line.WrittenFrames())
            // Function 16, one register: address, 0x10, start, count, bytes, value, CRC.
            if (frame.size() == 11 && frame[1] == 0x10 && frame[3] == reg::CommandRegister &&
                ((frame[7] << 8) | frame[8]) == code)
                ++count;
        return count;
    }

    /// The meter's answer, with the registers of `pinned` reading as given (a meter whose
    /// resonance and coefficient stand still at chosen values).
    std::vector<uint8_t> Answer(const std::vector<uint8_t>& request) {
        // Only function-3 requests of at least 8 bytes whose answers are also function 3 and at
        // least 5 bytes long are patched. Writes, exception answers and short frames pass through
        // as the meter gave them.
        std::vector<uint8_t> answer = meter.HandleFrame(request);
        if (request.size() < 8 || request[1] != 3 || answer.size() < 5 || answer[1] != 3)
            return answer;
        // The start register comes from the request and the register count from the answer's byte
        // count. For a start of 7 and a pinned index of 9, the value goes big-endian into bytes 7
        // and 8 of the answer.
        const int start = (request[2] << 8) | request[3];
        const int count = answer[2] / 2;
        for (const auto& [index, value] : pinned) {
            if (index < start || index >= start + count)
                continue;
            const size_t at = 3 + 2 * static_cast<size_t>(index - start);
            answer[at] = static_cast<uint8_t>(value >> 8);
            answer[at + 1] = static_cast<uint8_t>(value);
        }
        // The CRC is recomputed over everything but its own two bytes, because the patched bytes
        // would otherwise fail the configurator's check.
        link::AppendCrc(answer.data(), answer.size() - 2);
        return answer;
    }

    QTemporaryDir directory;
    platform::VirtualTimers timers;
    metersim::TGenOneMeter meter{QuickMeter()};
    // Maps a register index to the value it should read, and is consulted on every answer, so it
    // must be filled before Start.
    std::map<int, uint16_t> pinned;
    testsupport::MemoryLine line{[this](const std::vector<uint8_t>& frame) { return Answer(frame); }};
    platform::ScriptedDialogs dialogs;
    // Set by the context's end callback, which the program calls when it ends itself.
    bool ended = false;
    // Declared after timers, line, dialogs and directory, which it takes by reference. Both
    // directory arguments point to the same temporary path.
    TTamrikContext context{
        timers, line, dialogs, directory.path().toStdString(), directory.path().toStdString(), [this] {
            ended = true;
        }};
    std::unique_ptr<TTamrikWindows> windows;
};

}  // namespace zid::tamrik
