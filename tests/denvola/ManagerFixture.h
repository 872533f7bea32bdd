#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "denvola/DenvolaWindows.h"
#include "denvola/ManagerActions.h"
#include "denvola/ManagerContext.h"
#include "denvola/QxManageMainForm.h"
#include "denvola/QxStatusBar.h"
#include "meter-sim/GenTwoMeter.h"
#include "meter2/RegisterMap.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/LocaleFormats.h"
#include "platform/ScriptedDialogs.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"
#include "support/TwoLines.h"

namespace zid::denvola {

/// The manager with its windows, a simulated second-generation meter behind an in-memory line,
/// scripted dialogs, a recording program starter and a settings directory of its own; time is
/// virtual for the manager and the meter alike.
class ManagerFixture : public ::testing::Test {
protected:
    static constexpr char kPort[] = "ttyUSB0";

    void SetUp() override {
        platform::SetCurrentLocale(platform::LocaleFormats{});
        ASSERT_TRUE(directory.isValid());
        meter.SetDrift(false);
        WriteSettings("[Port]\nPortName=ttyUSB0\nBaudRate=5\nTimeOut=300\nSlaveAddress=1\n[Main]\nWorkDir=" +
                      WorkDir() + "\n");
    }
    void TearDown() override { windows.reset(); }

    void WriteSettings(const std::string& text) { std::ofstream(SettingsFile()) << text; }
    std::string SettingsFile() const { return (directory.path() + "/Denvola.ini").toStdString(); }
    std::string WorkDir() const { return directory.path().toStdString(); }

    void Start() {
        windows = std::make_unique<TDenvolaWindows>(context);
        Main().show();
        QApplication::processEvents();
    }
    void Restart() {
        Main().close();
        windows.reset();
        Start();
    }
    /// Puts `other` on the line in place of the meter there (a second meter for the same port).
    void PutOnLine(metersim::TGenTwoMeter& other) { onLine = &other; }

    void Run(int milliseconds) {
        for (int t = 0; t < milliseconds; t += 10) {
            onLine->Advance(10);
            timers.Advance(10);
        }
        QApplication::processEvents();
    }
    /// Runs until `done` holds, at most `milliseconds`; returns whether it did.
    template <typename Done>
    bool RunUntil(Done done, int milliseconds) {
        for (int t = 0; t < milliseconds; t += 10) {
            onLine->Advance(10);
            timers.Advance(10);
            if (done())
                break;
        }
        QApplication::processEvents();
        return done();
    }

    TQxManageMainForm& Main() { return windows->Main(); }
    TManagerActions& Actions() { return Main().Actions(); }
    meter2::TZidurivaComm2& Comm() { return Main().Comm(); }
    QString PanelText(TQxStatusBar::Panel panel) { return Main().Status().Text(panel); }

    static std::vector<std::string> Lines(const std::string& fileName) {
        std::ifstream file(fileName, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    QTemporaryDir directory;
    platform::VirtualTimers timers;
    metersim::TGenTwoMeter meter;
    metersim::TGenTwoMeter* onLine = &meter;  ///< the meter that answers on the line
    testsupport::MemoryLine line{
        [this](const std::vector<uint8_t>& frame) { return onLine->HandleFrame(frame); }};
    testsupport::MemoryLine secondMaster;  ///< the far end of the slave port: another MODBUS master
    testsupport::TwoLines lines{line, "ttyS1", secondMaster};
    platform::ScriptedDialogs dialogs;
    platform::RecordingProgramStarter programs;
    bool ended = false;
    TManagerContext context{timers,
                            lines,
                            dialogs,
                            programs,
                            directory.path().toStdString(),
                            directory.path().toStdString(),
                            [this] { ended = true; }};
    std::unique_ptr<TDenvolaWindows> windows;
};

}  // namespace zid::denvola
