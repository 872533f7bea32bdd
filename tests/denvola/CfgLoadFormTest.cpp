// The configuration loader driven as a user drives it: a configuration saved by the manager from
// one simulated meter, written into another, in virtual time.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <array>
#include <fstream>
#include <iostream>
#include <numeric>

#include "common/DescriptMenager.h"
#include "common/MessageTables.h"
#include "common/SuiteTexts.h"
#include "denvola/ManagerFixture.h"
#include "denvola/loader/CfgLoadForm.h"
#include "link/ModbusFrame.h"
#include "meter2/Modbus2Frame.h"
#include "meter2/TableImage.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using Text = common::SuiteText;

/// A write frame the manager sent: its function and first register (the table for 0x41, the
/// command code for a command).
struct TWrite {
    int function;
    int start;
    // The register count for a register write, the command code for a command, and 0 for a table
    // write.
    int count;
    bool operator==(const TWrite&) const = default;
};

// Lets gtest print a TWrite in a failed comparison.
std::ostream& operator<<(std::ostream& out, const TWrite& write) {
    return out << "{" << write.function << ", " << write.start << ", " << write.count << "}";
}

class CfgLoadFormTest : public ManagerFixture {
protected:
    // The loader window belongs to the manager's windows; every helper works on that one instance.
    TCfgLoadForm& Loader() { return windows->CfgLoad(); }
    // A suite text in language 0, the language the expected texts of these tests use.
    std::string Suite(Text entry) { return common::SuiteMessage(entry, 0); }

    /// A table of `meter`'s factory set with one moisture value moved, so that every table of
    /// a test has a checksum of its own.
    static meter2::TTableImage Variant(const metersim::TGenTwoMeter& source, int base, int shift) {
        meter2::TTableImage image = source.Table(base);
        // The cast wraps the sum to a byte, so a shift past 255 still gives a valid image.
        image[33] = static_cast<uint8_t>(image[33] + shift);  // sub-table 1, point 8, moisture
        return image;
    }
    static void StoreTable(metersim::TGenTwoMeter& target, int table, const meter2::TTableImage& image) {
        std::array<uint8_t, link::kRtuFrameSize> frame{};
        // The request goes straight to the simulated meter, not over the line, so it never shows
        // in Writes; a non-empty answer means the meter took it. The ASSERT returns only from this
        // helper.
        const size_t length =
            meter2::BuildTableWriteRequest(frame, target.Address(), static_cast<uint8_t>(table), image);
        ASSERT_FALSE(target.HandleFrame(std::vector<uint8_t>(frame.begin(), frame.begin() + length)).empty());
    }

    /// The fixture's meter with `tables` tables and settings of its own, saved by the manager
    /// once every table was read.
    std::string SavedConfiguration(int tables) {
        // Tables 1 and 2 keep the factory set. Table t from 3 up is a variant of table 1 + t % 2
        // shifted by t, so table 3 comes from table 2 and table 4 from table 1, each with its own
        // checksum.
        for (int t = 3; t <= tables; ++t)
            StoreTable(meter, t, Variant(meter, 1 + t % 2, t));
        meter.SetRegister(reg::AverageCount, 12);
        meter.SetRegister(reg::AllowedJump, 345);
        meter.SetRegister(reg::Out1Max, 2500);
        meter.SetRegister(reg::WaterDensity, 9980);
        meter.SetRegister(reg::DefaultMoisture, 777);
        for (int t = 1; t <= tables; ++t) {
            // 65536 - 10t is -10t as a 16-bit register: table 1 holds 65526, so negative shifts
            // are covered.
            meter.SetRegister(reg::MoistureShift(t), static_cast<uint16_t>(65536 - 10 * t));
            meter.SetRegister(reg::KCorrection(t), static_cast<uint16_t>(100 + t));
            meter.SetRegister(reg::TableDensity(t), static_cast<uint16_t>(8000 + t));
        }
        Start();
        // The polling cycle reads one table a round: the collection ends at the first not read.
        EXPECT_TRUE(RunUntil(
            [&] {
                for (int t = 1; t <= tables; ++t)
                    if (Comm().TableStore[static_cast<size_t>(t)] != meter.Table(t))
                        return false;
                return true;
            },
            60000));
        Run(2000);  // and every block once more
        const std::string file = WorkDir() + "/saved.cfg";
        Main().SaveConfiguration(file);
        return file;
    }
    void Open(const std::string& file) {
        // The next file dialog is answered with this path, so OpenExecute reads and analyses the
        // file without a real dialog.
        dialogs.QueueFile(file);
        Loader().OpenExecute();
    }
    void Tick(bool main, bool tables, bool shifts, bool corrections, bool densities) {
        // The five check boxes pick the groups: main settings, calibration tables, moisture
        // shifts, corrections and densities.
        Loader().BoxMain->setChecked(main);
        Loader().BoxCalibr->setChecked(tables);
        Loader().BoxMsts->setChecked(shifts);
        Loader().BoxCorr->setChecked(corrections);
        Loader().BoxDens->setChecked(densities);
    }
    /// Starts the load and runs until it ends; returns whether it did within `milliseconds`.
    bool Load(int milliseconds = 20000) {
        // Cleared first, so Writes shows only the frames of this load.
        line.ClearWrittenFrames();
        Loader().StartBtn->click();
        // Loading() turns false however the load ends: done, failed or aborted.
        return RunUntil([this] { return !Loader().Loading(); }, milliseconds);
    }
    /// The writes on the line: register writes, commands and table writes; reads are polling.
    std::vector<TWrite> Writes() const {
        std::vector<TWrite> writes;
        for (const auto& frame : line.WrittenFrames()) {
            // Shorter frames cannot hold a start register and a count, so they are skipped.
            if (frame.size() < 8)
                continue;
            // Modbus fields are big-endian: bytes 2-3 hold the first register and bytes 4-5 the
            // count.
            const int first = frame[2] << 8 | frame[3];
            const int count = frame[4] << 8 | frame[5];
            if (frame[1] == 16 && first == reg::CommandCode)
                writes.push_back({16, first, frame[8]});  // the command code as the count
            else if (frame[1] == 16)
                writes.push_back({16, first, count});
            else if (frame[1] == meter2::kWriteTableFunction)
                writes.push_back({frame[1], frame[3], 0});
        }
        return writes;
    }
    QString Report() { return Loader().ReportMem->toPlainText(); }
};

TEST_F(CfgLoadFormTest, AConfigurationOfOneMeterMakesAnotherReadTheSame) {
    // The source meter gets four tables and values of its own; the other meter has six tables, so
    // the erase must remove two.
    const std::string file = SavedConfiguration(4);
    // Another meter on the same port: other settings, other tables, other per-table values.
    metersim::TGenTwoOptions options;
    options.serialNumber = 7001;
    options.seed = 9;
    metersim::TGenTwoMeter other(options);
    other.SetDrift(false);
    other.SetRegister(reg::AverageCount, 3);
    other.SetRegister(reg::Out1Max, 1000);
    other.SetRegister(reg::ScanStep, 200);
    other.SetRegister(reg::ScanStepCount, 1200);
    other.SetRegister(reg::ScanStartIndex, 4100);
    for (int t = 1; t <= 6; ++t) {
        // Six tables, each a variant of the source meter's table 2 with a shift from 41 to 46.
        StoreTable(other, t, Variant(meter, 2, 40 + t));
        other.SetRegister(reg::MoistureShift(t), 5);
        other.SetRegister(reg::KCorrection(t), 0);
        other.SetRegister(reg::TableDensity(t), 7000);
    }
    UseMeter(&other);
    Open(file);
    EXPECT_TRUE(Loader().StartBtn->isEnabled());
    Tick(true, true, true, true, true);
    // Builds a line of the table checksums, printed before and after the load to help read a
    // failure.
    const auto checksums = [](const metersim::TGenTwoMeter& m) {
        std::string text;
        for (int t = 1; t <= m.Register(reg::TableCount); ++t)
            text += (t > 1 ? " " : "") + std::to_string(m.Register(reg::TableChecksum(t)));
        return text;
    };
    std::cout << "source meter:     " << checksums(meter) << "\n"
              << "other, before:    " << checksums(other) << "\n";
    ASSERT_TRUE(Load());
    std::cout << "other, after:     " << checksums(other) << "\n";

    EXPECT_EQ(Loader().LoadProgress->value(), 100);
    EXPECT_TRUE(Report().startsWith(QString::fromStdString(Suite(Text::CfgLoadDone))))
        << Report().toStdString();
    // Registers 261..313 are 53 registers, the block that the main-settings write sends as {16,
    // 261, 53} in the next test.
    for (int r = 261; r <= 313; ++r)
        EXPECT_EQ(other.Register(r), meter.Register(r)) << "register " << r;
    EXPECT_EQ(other.Register(reg::TableCount), 4) << "the erase removed the other two";
    EXPECT_EQ(checksums(other), checksums(meter));
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(other.Table(t), meter.Table(t)) << "table " << t;
        EXPECT_EQ(other.Register(reg::MoistureShift(t)), meter.Register(reg::MoistureShift(t))) << t;
        EXPECT_EQ(other.Register(reg::KCorrection(t)), meter.Register(reg::KCorrection(t))) << t;
        EXPECT_EQ(other.Register(reg::TableDensity(t)), meter.Register(reg::TableDensity(t))) << t;
    }
    EXPECT_EQ(other.Scan().stepKHz, meter.Scan().stepKHz) << "the commit took the scan range over";
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(CfgLoadFormTest, TheTickedGroupsAloneAreWrittenInTheirOrderAndTheGaugeEndsAt100) {
    const std::string file = SavedConfiguration(5);
    Open(file);
    // The analysis lists the register block, then the table count, then one line per table with
    // its number, checksum and description.
    const QStringList analysis = Loader().InfoMem->toPlainText().split('\n');
    ASSERT_GE(analysis.size(), 7);
    EXPECT_TRUE(analysis[0].startsWith("Registers: ")) << analysis[0].toStdString();
    EXPECT_EQ(analysis[1], "Calibrations: 5 pcs.");
    const uint16_t first = meter.Register(reg::TableChecksum(1));
    EXPECT_EQ(analysis[2].toStdString(),
              "1)" + std::to_string(first) + " [" + Main().Descriptions().TableDescription(first) + "]");

    Tick(true, false, false, false, false);
    ASSERT_TRUE(Load());
    // Only the main group: one write of the 53 main registers, then the commit command.
    EXPECT_EQ(Writes(), (std::vector<TWrite>{{16, 261, 53}, {16, reg::CommandCode, meter2::cmd::Commit}}));
    EXPECT_EQ(Loader().LoadProgress->value(), 100);

    Tick(false, true, true, false, false);
    ASSERT_TRUE(Load());
    // Tables and shifts: an erase, each table in order, one write of a shift register per table
    // from 462, then the commit; the main block is not written.
    EXPECT_EQ(Writes(), (std::vector<TWrite>{{16, reg::CommandCode, meter2::cmd::EraseTables},
                                             {0x41, 1, 0},
                                             {0x41, 2, 0},
                                             {0x41, 3, 0},
                                             {0x41, 4, 0},
                                             {0x41, 5, 0},
                                             {16, 462, 5},
                                             {16, reg::CommandCode, meter2::cmd::Commit}}));
    EXPECT_EQ(Loader().LoadProgress->value(), 100);

    Tick(false, false, false, false, false);
    line.ClearWrittenFrames();
    // With no group ticked, StartExecute sends nothing and shows the CfgNoGroup message instead.
    Loader().StartExecute();
    EXPECT_TRUE(Writes().empty());
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_NE(dialogs.Messages().back().find(Suite(Text::CfgNoGroup)), std::string::npos);
}

TEST_F(CfgLoadFormTest, AFileTheLoaderCannotTakeSaysWhyAndWritesNothing) {
    Start();
    const std::string head = "[Configuration]\r\nVersion=2\r\n";
    // Version 1 and a file without a [Configuration] section give the same message; the bad key
    // and bad value cases name the line of the file.
    const struct {
        const char* name;
        std::string text;  ///< empty: the file does not exist
        std::string shown;
    } cases[] = {
        {"first.cfg", "[Configuration]\r\nVersion=1\r\n[Registers]\r\nR261=5\r\n",
         common::MessageText(common::MessageTable::T1, 216, 0)},
        {"none.cfg", "[Registers]\r\n261=5\r\n", common::MessageText(common::MessageTable::T1, 216, 0)},
        {"missing.cfg", "", Suite(Text::CfgFileMissing)},
        {"key.cfg", head + "[Registers]\r\n261=1\r\n2000=1\r\n",
         "line 5: register 2000 is not one of 0..1023"},
        {"value.cfg", head + "[Registers]\r\n261=70000\r\n", "line 4: register 261 value 70000"},
        {"text.cfg", head + "[MoistureShifts]\r\n462=-\r\n", "line 4: "},
    };
    // Each file is refused at opening: the reason shows in the analysis and Start is disabled.
    // Calling StartExecute anyway writes nothing and shows exactly one message.
    for (const auto& c : cases) {
        const std::string file = WorkDir() + "/" + c.name;
        // An empty text leaves the file unwritten, so the missing-file case really has no file.
        if (!c.text.empty())
            std::ofstream(file, std::ios::binary) << c.text;
        Open(file);
        EXPECT_NE(Loader().InfoMem->toPlainText().toStdString().find(c.shown), std::string::npos)
            << c.name << ": " << Loader().InfoMem->toPlainText().toStdString();
        EXPECT_FALSE(Loader().StartBtn->isEnabled()) << c.name;
        line.ClearWrittenFrames();
        dialogs.ClearHistory();
        Loader().StartExecute();
        EXPECT_TRUE(Writes().empty()) << c.name;
        EXPECT_EQ(dialogs.Messages().size(), 1u) << c.name;
        // The path is remembered even for a refused file.
        EXPECT_EQ(Main().Config().CurCfgFileToLoad, file);
    }
    // A version 2 file whose main settings are not all there would write zeros.
    const std::string partial = WorkDir() + "/partial.cfg";
    // Only register 261 is given, so the main settings are incomplete. The tables part keeps Start
    // enabled, but a main-only load is refused with FileIncompleteRegisters.
    std::ofstream(partial, std::ios::binary) << head + "[Registers]\r\n261=8000\r\n";
    Open(partial);
    EXPECT_TRUE(Loader().StartBtn->isEnabled()) << "the tables could still be loaded";
    Tick(true, false, false, false, false);
    line.ClearWrittenFrames();
    Loader().StartExecute();
    EXPECT_TRUE(Writes().empty());
    EXPECT_NE(dialogs.Messages().back().find(Suite(Text::FileIncompleteRegisters)), std::string::npos);
}

TEST_F(CfgLoadFormTest, AMeterThatStopsAnsweringStopsTheLoadAndTheReportSaysWhatItHolds) {
    const std::string file = SavedConfiguration(4);
    Open(file);
    Tick(true, true, true, false, false);
    line.ClearWrittenFrames();
    Loader().StartBtn->click();
    // The main settings, the erase and table 1 go through; then the meter falls silent.
    ASSERT_TRUE(RunUntil([this] { return Writes().size() >= 3; }, 5000));
    // From here no frame is answered, so table 2 is the first write that can fail.
    line.SetSilent(true);
    ASSERT_TRUE(RunUntil([this] { return !Loader().Loading(); }, 20000)) << "no spinning gauge";
    const std::vector<TWrite> writes = Writes();
    ASSERT_GE(writes.size(), 5u);
    EXPECT_EQ(writes[3], (TWrite{0x41, 2, 0}));
    // Writes 3 and 4 are both table 2, and the last write is table 2 again: the loader retries it
    // and sends nothing after giving up.
    EXPECT_EQ(writes[4], writes[3]) << "three tries of table 2";
    EXPECT_EQ(writes.back(), writes[3]) << "nothing after the failed write";
    EXPECT_LT(Loader().LoadProgress->value(), 100);
    const std::string report = Report().toStdString();
    // The report names the failed step, what was confirmed, what may have gone through and what
    // was never sent, and it says the meter holds 1 of the 4 tables.
    EXPECT_NE(report.find("the meter did not confirm calibration 2 (no answer)"), std::string::npos)
        << report;
    EXPECT_NE(report.find("Written: Main meter settings, erasing the calibrations, calibration 1."),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Perhaps written (the meter's answer did not come): calibration 2.\nNot written: "
                          "calibrations 3..4, "
                          "Moisture corrections, the command to keep the settings."),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("it now holds 1 of the 4"), std::string::npos) << report;
    ASSERT_EQ(dialogs.Messages().size(), 1u) << "the failure is not silent";
    // The one message box shows the same text as the report.
    EXPECT_EQ(dialogs.Messages()[0], report);
    EXPECT_TRUE(Loader().StartBtn->isEnabled()) << "the user may try again";
}

TEST_F(CfgLoadFormTest, ALostAnswerMidLoadIsTriedAgainInsteadOfThrowingTheLoadAway) {
    const std::string file = SavedConfiguration(9);
    Open(file);
    Tick(true, true, true, true, true);
    line.ClearWrittenFrames();
    Loader().StartBtn->click();
    ASSERT_TRUE(RunUntil([this] { return Writes().size() >= 2; }, 5000));
    // At this point the queue holds more requests than kClearOverflow, so the lost answers come
    // while the queue is past that limit.
    ASSERT_GT(Comm().QueueCount(), size_t{TQxManageMainForm::kClearOverflow})
        << "the main window's clearing limit";
    // The next two answers arrive corrupted; the load must retry, still write all nine tables and
    // finish at 100.
    line.CorruptNextAnswer(2);
    ASSERT_TRUE(RunUntil([this] { return !Loader().Loading(); }, 20000));
    EXPECT_EQ(Report().split('\n').first().toStdString(), Suite(Text::CfgLoadDone));
    EXPECT_EQ(Loader().LoadProgress->value(), 100);
    EXPECT_EQ(meter.Register(reg::TableCount), 9);
}

TEST_F(CfgLoadFormTest, AbortAndClosingTheWindowForgetTheRestAndSayWhatWasWritten) {
    const std::string file = SavedConfiguration(4);
    Loader().show();
    Open(file);
    // Only the tables group, so the first writes are the erase and table 1.
    Tick(false, true, false, false, false);
    line.ClearWrittenFrames();
    Loader().StartBtn->click();
    ASSERT_TRUE(RunUntil([this] { return Writes().size() >= 2; }, 5000));
    EXPECT_TRUE(Loader().AbortBtn->isEnabled());
    Loader().AbortBtn->click();
    Run(3000);
    const size_t written = Writes().size();
    // The write already on the line may still go out after the abort, so up to three writes are
    // allowed.
    EXPECT_LE(written, 3u) << "at most the write that was on the line";
    EXPECT_FALSE(Loader().Loading());
    std::string report = Report().toStdString();
    // The report starts by naming the calibration the load stopped before, and lists the rest as
    // not written.
    EXPECT_EQ(report.find("Load aborted before calibration "), 0u) << report;
    EXPECT_NE(report.find("Not written: calibration"), std::string::npos) << report;
    EXPECT_TRUE(dialogs.Messages().empty()) << "the user's own abort needs no box";

    // Closing the window during a load aborts it as well; the polling goes on.
    Loader().StartBtn->click();
    ASSERT_TRUE(RunUntil([this] { return Writes().size() >= 2; }, 5000));
    // close() must abort the load as the abort button does, while the manager keeps polling.
    Loader().close();
    Run(3000);
    EXPECT_FALSE(Loader().Loading());
    report = Report().toStdString();
    EXPECT_EQ(report.find("Load aborted before "), 0u) << report;
    EXPECT_LE(Writes().size(), 3u);
    EXPECT_TRUE(Main().Polling());
}

TEST_F(CfgLoadFormTest, TheQueueClearedBySomeoneElseEndsTheLoadWithAMessage) {
    const std::string file = SavedConfiguration(4);
    Open(file);
    Tick(true, true, true, true, true);
    line.ClearWrittenFrames();
    Loader().StartBtn->click();
    ASSERT_TRUE(RunUntil([this] { return Writes().size() >= 2; }, 5000));
    Actions().AStop->trigger();  // clears the queue and closes the port
    // The loader sees the cleared queue and ends on its own within 5 s.
    ASSERT_TRUE(RunUntil([this] { return !Loader().Loading(); }, 5000));
    const std::string report = Report().toStdString();
    // The main block and the erase were sent; the erase's answer never came, so the report counts
    // the erase as perhaps written.
    EXPECT_EQ(report.find("Load stopped before erasing the calibrations: the request queue was cleared."), 0u)
        << report;
    EXPECT_NE(report.find("Perhaps written (the meter's answer did not come): erasing the calibrations."),
              std::string::npos)
        << report;
    // Unlike an abort by the user, this end shows one message box.
    EXPECT_EQ(dialogs.Messages().size(), 1u);
}

TEST_F(CfgLoadFormTest, OpeningRemembersTheFileAndItsFolderAndShowingAnalysesItAgain) {
    const std::string file = SavedConfiguration(2);
    Open(file);
    // Opening stores the file path and its folder in the manager's config.
    EXPECT_EQ(Main().Config().CurCfgFileToLoad, file);
    EXPECT_EQ(Main().Config().CfgDir, WorkDir());
    ASSERT_FALSE(dialogs.History().empty());
    EXPECT_EQ(dialogs.History().back().kind, "open");
    EXPECT_EQ(dialogs.History().back().title, "Open");
    // The file is replaced by a version 1 file, which showing the window must analyse again.
    std::ofstream(file, std::ios::binary) << "[Configuration]\r\nVersion=1\r\n";
    Loader().show();
    EXPECT_EQ(Loader().FileNameEdit->text().toStdString(), file);
    EXPECT_EQ(Loader().InfoMem->toPlainText().toStdString(),
              common::MessageText(common::MessageTable::T1, 216, 0));
    // Switching to language 1 redraws the analysis, the button text and the title in that
    // language.
    Actions().LanguageItems[1]->trigger();
    EXPECT_EQ(Loader().InfoMem->toPlainText().toStdString(),
              common::MessageText(common::MessageTable::T1, 216, 1));
    EXPECT_EQ(Loader().StartBtn->text(), "Загрузить");
    EXPECT_EQ(Loader().windowTitle().toStdString(), common::MessageText(common::MessageTable::T1, 17, 1));
}

}  // namespace
}  // namespace zid::denvola
