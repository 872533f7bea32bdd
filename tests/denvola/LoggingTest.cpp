// The manager's results log, configuration autosave, saved configurations and moisture graph,
// against the simulated meter in virtual time.
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>

#include "calib/Calibration.h"
#include "calib/Collection.h"
#include "denvola/AutoRecordForm.h"
#include "denvola/AutoSaveForm2.h"
#include "denvola/ManagerFixture.h"
#include "denvola/ManagerLogging.h"
#include "denvola/ManagerSpectrum.h"
#include "meter1/ConfigFile.h"
#include "meter2/ValueText.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "widgets/GraphForm.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;

// Returns one fixed calendar time, so the time column of every record and every autosave name
// built from the clock come out the same on each run; std::tm counts tm_mon from zero and tm_year
// from 1900.
std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 30;
    return t;
}

// Manager fixture whose logger reads FixedTime instead of the real clock, with a helper that lists
// the work folder by extension.
class LoggingTest : public ManagerFixture {
protected:
    // The manager is started first and only then is the logger's Clock pointed at FixedTime, so
    // every record and file name made from here on uses the fixed time.
    void Start() {
        ManagerFixture::Start();
        Main().Logging().Logger().Clock = FixedTime;
    }
    // Collects bare file names, without the folder, whose extension equals the argument; the
    // argument must include the leading dot, as in ".cfg". The order is whatever the directory
    // iterator yields.
    std::vector<std::string> Files(const std::string& extension) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(WorkDir()))
            if (entry.path().extension() == extension)
                names.push_back(entry.path().filename().string());
        return names;
    }
};

// RecordStepCfg=10 over a minute gives records numbered 0 to 5 after the header, seven lines in
// all; InternalTemp=1 adds a column.
TEST_F(LoggingTest, AMinuteOfLoggingWritesTheHeaderAndARecordEveryPeriod) {
    WriteSettings("[Port]\nPortName=ttyUSB0\nTimeOut=300\n[Main]\nWorkDir=" + WorkDir() +
                  "\n[Logging]\nFileName=log\nNumber=1\nRecordStepCfg=10\nInternalTemp=1\n");
    Start();
    Run(2000);
    Actions().AutoRecordBtn->trigger();
    Run(60000);
    const std::vector<std::string> lines = Lines(WorkDir() + "/log.csv");
    // The expected texts keep a trailing "\r", so each line of the log ends in a carriage return
    // before the line break.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "N,Time,T,W,\r");
    // rfind(prefix, 0) == 0 is a starts-with test; every record carries 09:05:30 because the clock
    // is fixed.
    EXPECT_EQ(lines[1].rfind("0,09:05:30,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[6].rfind("5,09:05:30,", 0), 0u) << lines[6];
    // Temperature, moisture and the untitled internal temperature: five values each.
    EXPECT_EQ(std::count(lines[6].begin(), lines[6].end(), ','), 5);

    Actions().AutoRecordBtn->trigger();  // off, then on: the numbers start again
    Run(3000);
    Actions().AutoRecordBtn->trigger();
    Run(10500);
    const std::vector<std::string> more = Lines(WorkDir() + "/log.csv");
    // The log is appended to, not rewritten: the seven old lines stay, and exactly one new line
    // follows, numbered 0 and with no second header.
    ASSERT_EQ(more.size(), 8u);
    EXPECT_EQ(more[7].rfind("0,", 0), 0u) << more[7];
}

// With the port stopped, switching recording on makes the button blink but writes no file until
// the port opens again.
TEST_F(LoggingTest, NothingIsRecordedWhileThePortIsClosedAndTheButtonsBlink) {
    WriteSettings("[Port]\nPortName=ttyUSB0\n[Main]\nWorkDir=" + WorkDir() +
                  "\n[Logging]\nFileName=log\nRecordStepCfg=1\n");
    Start();
    Actions().AStop->trigger();
    Actions().AutoRecordBtn->trigger();
    Run(1000);
    // Marked(true) is sampled twice, one second apart; the two readings must differ.
    const bool marked = Main().Logging().Marked(true);
    Run(1000);
    EXPECT_NE(Main().Logging().Marked(true), marked) << "an active button blinks once a second";
    Run(5000);
    // Five more seconds at a one-second step and still no file: ticks while the port is closed
    // record nothing.
    EXPECT_FALSE(std::filesystem::exists(WorkDir() + "/log.csv"));
    Actions().AStart->trigger();
    Run(2000);
    EXPECT_TRUE(std::filesystem::exists(WorkDir() + "/log.csv"))
        << "the next tick with the port open writes at once";
}

// SaveStepCfg=5 and six seconds after switching autosave on give exactly one configuration file.
TEST_F(LoggingTest, AutosaveWritesConfigurationsNamedByDateAndTime) {
    WriteSettings("[Port]\nPortName=ttyUSB0\nTimeOut=300\n[Main]\nWorkDir=" + WorkDir() +
                  "\n[Logging]\nSaveStepCfg=5\n");
    Start();
    Run(3000);
    Actions().AutoSaveBtn->trigger();
    Run(6000);
    const std::vector<std::string> files = Files(".cfg");
    ASSERT_EQ(files.size(), 1u);
    // The name comes from DefaultConfigName of the fixed time, so it is known in advance.
    EXPECT_EQ(files[0], meter1::DefaultConfigName(FixedTime()) + ".cfg");
    // The first space, dot, comma, backslash, slash or colon must be the dot of ".cfg", four
    // characters from the end, so the name part holds none of them.
    EXPECT_EQ(files[0].find_first_of(" .,\\/:"), files[0].size() - 4) << files[0];
    const platform::IniFile ini(WorkDir() + "/" + files[0]);
    EXPECT_EQ(ini.ReadInteger("Configuration", "Version", 0), 2);
    EXPECT_EQ(ini.ReadString("Configuration", "AppVersion", ""), "Denvola 4.3");
    EXPECT_TRUE(ini.SectionExists("Graph"));
    EXPECT_TRUE(ini.ValueExists("Graph", "G0"));
}

// The work folder does not exist, so every save in 30 s at a 5 s step fails, yet one message
// naming the folder is shown for the whole run and polling goes on.
TEST_F(LoggingTest, AnAutosaveThatCannotBeWrittenIsReportedOncePerStreak) {
    WriteSettings(
        "[Port]\nPortName=ttyUSB0\n[Main]\nWorkDir=/nonexistent-folder\n[Logging]\nSaveStepCfg=5\n");
    Start();
    Actions().AutoSaveBtn->trigger();
    Run(30000);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages()[0].find("/nonexistent-folder"), std::string::npos) << dialogs.Messages()[0];
    EXPECT_TRUE(Main().Polling());
}

// Forty scan steps keep the sweep short, so eight seconds fill the chart before saving.
TEST_F(LoggingTest, SaveWritesTheRegistersSpectrumAndGraphWhereTheUserChose) {
    meter.SetRegister(reg::ScanStepCount, 40);
    Start();
    Run(8000);
    ASSERT_GT(Main().Chart().Points().Size(), 0);
    const std::string folder = WorkDir() + "/saved";
    std::filesystem::create_directory(folder);
    // QueueFile sets the path that the next file dialog returns, standing for the user's choice.
    dialogs.QueueFile(folder + "/one.cfg");
    Actions().ASave->trigger();
    ASSERT_FALSE(dialogs.History().empty());
    EXPECT_EQ(dialogs.History().back().kind, "save");
    const platform::IniFile ini(folder + "/one.cfg");
    EXPECT_EQ(ini.ReadInteger("Configuration", "Version", 0), 2);
    // Key "3" must hold the firmware version register and key "262" the scan step count of 40 set
    // above.
    EXPECT_EQ(ini.ReadInteger("Registers", "3", 0), meter.Register(reg::FirmwareVersion));
    EXPECT_EQ(ini.ReadInteger("Registers", "262", 0), 40);
    // The Image section has one entry per chart point, Tables one per meter table and Graph one
    // per moisture graph point.
    EXPECT_EQ(ini.ReadSection("Image").size(), static_cast<size_t>(Main().Chart().Points().Size()));
    EXPECT_EQ(ini.ReadSection("Tables").size(), meter.Register(reg::TableCount));
    EXPECT_EQ(ini.ReadSection("Graph").size(), windows->Graph().Points().size());
    // A successful save moves WorkDir to the folder of the chosen file.
    EXPECT_EQ(Main().Config().WorkDir, folder);

    // A refused save changes nothing and says why.
    dialogs.QueueFile("/nonexistent-folder/two.cfg");
    Actions().ASave->trigger();
    // The refused save leaves WorkDir where the first save put it, and its message names the file.
    EXPECT_EQ(Main().Config().WorkDir, folder);
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_NE(dialogs.Messages().back().find("two.cfg"), std::string::npos);
}

// The file written by Save reads back as a calibration holding the active table and as a
// collection holding every table.
TEST_F(LoggingTest, ASavedConfigurationReadsBackWithTheActiveTableFromItsCollection) {
    Start();
    Run(6000);  // the table cycling has read every table of the meter
    const std::string file = WorkDir() + "/tables.cfg";
    dialogs.QueueFile(file);
    Actions().ASave->trigger();
    calib::TCalibration calibration;
    // LoadMessage supplies the reason if loading fails.
    ASSERT_TRUE(calibration.LoadFromConfigFile(file)) << calibration.LoadMessage();
    const int active = meter.Register(reg::ActiveTable);
    EXPECT_EQ(calibration.Image(), meter.Table(active));
    // The same bytes read as a collection: entry 0's checksum matches TableChecksum(1), so the
    // collection counts tables from index 0 while the registers count from 1.
    const calib::TCollection collection = calib::ReadCollection(platform::ReadFileBytes(file));
    EXPECT_EQ(collection.Count, meter.Register(reg::TableCount));
    EXPECT_EQ(collection.Checksums[0], meter.Register(reg::TableChecksum(1)));
}

// With a 30 s span the graph takes one point a second, the last at second 30; one more second
// starts a fresh graph holding a single point.
TEST_F(LoggingTest, TheGraphSamplesOnceASecondAndStartsOverAfterItsSpan) {
    Start();
    windows->Graph().SetTimeSpan(30);
    windows->Graph().StartNew();
    Run(30000);
    ASSERT_EQ(windows->Graph().Points().size(), 30u);
    EXPECT_EQ(windows->Graph().Points().back().Seconds, 30);
    // The expected moisture is the register formatted with precision 0 and parsed back, hence the
    // tolerance of 0.5.
    const double moisture = meter2::TextValue(meter2::MoistureText(meter.Register(reg::Moisture), 0));
    EXPECT_NEAR(windows->Graph().Points().back().Moisture, moisture, 0.5);
    Run(1000);
    EXPECT_EQ(windows->Graph().Points().size(), 1u) << "the 31st second starts a new graph";
    Actions().AStop->trigger();
    Run(5000);
    EXPECT_EQ(windows->Graph().Points().size(), 1u) << "no samples while the port is closed";
}

// The zero-delay timer fires in the event loop that triggering ARecordSet enters, so the lambda
// edits the open dialog and closes it.
TEST_F(LoggingTest, TheRecordDialogTakesItsValuesOnOkAndWritesTheHeader) {
    Start();
    TAutoRecordForm& form = Main().Logging().RecordForm();
    QTimer::singleShot(0, &form, [&form] {
        form.findChild<QCheckBox*>("AutoRecordBox")->setChecked(true);
        form.findChild<QSpinBox*>("IntrvEdit")->setValue(2);
        form.findChild<QCheckBox*>("DateBox")->setChecked(true);
        QPushButton* ok = form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // A name of spaces alone counts as no name and keeps OK disabled.
        form.findChild<QLineEdit*>("NameEdit")->setText("  ");
        EXPECT_FALSE(ok->isEnabled()) << "no log without a name";
        form.findChild<QLineEdit*>("NameEdit")->setText("mine");
        EXPECT_TRUE(ok->isEnabled());
        // With DateBox checked the first column is "Date" instead of the "N" seen in the plain
        // header.
        EXPECT_EQ(form.findChild<QLineEdit*>("Header")->text(), "Date,Time,T,W,");
        form.accept();
    });
    Actions().ARecordSet->trigger();
    EXPECT_TRUE(Main().Config().Logging.AutoRecord);
    EXPECT_TRUE(Actions().AutoRecordBtn->isChecked());
    EXPECT_EQ(Main().Config().Logging.RecordStep, 2);
    // OK with a new name creates mine.csv holding only the header line.
    EXPECT_EQ(Lines(WorkDir() + "/mine.csv"), std::vector<std::string>{"Date,Time,T,W,\r"});

    // Cancel: the switch and the name stay, a column box clicked meanwhile counts.
    QTimer::singleShot(0, &form, [&form] {
        // Cancel case: the switch and the name are changed and then discarded, while the Koef
        // column box is expected to count anyway.
        form.findChild<QCheckBox*>("AutoRecordBox")->setChecked(false);
        form.findChild<QCheckBox*>("KoefBox")->setChecked(true);
        form.findChild<QLineEdit*>("NameEdit")->setText("other");
        form.reject();
    });
    Actions().ARecordSet->trigger();
    // After Cancel, recording stays on and the name stays "mine", but Koef is set.
    EXPECT_TRUE(Main().Config().Logging.AutoRecord);
    EXPECT_EQ(Main().Config().Logging.FileName, "mine");
    EXPECT_TRUE(Main().Config().Logging.Koef);
}

// The autosave dialog opens with the default name from the fixed clock, and on OK takes the switch
// and the step.
TEST_F(LoggingTest, TheAutosaveDialogTakesSwitchAndStepOnOk) {
    Start();
    TAutoSaveForm2& form = Main().Logging().SaveForm();
    QTimer::singleShot(0, &form, [&form] {
        EXPECT_EQ(form.findChild<QLineEdit*>("NameEdit")->text().toStdString(),
                  meter1::DefaultConfigName(FixedTime()));
        form.findChild<QCheckBox*>("AutoSaveBox")->setChecked(true);
        form.findChild<QSpinBox*>("AutoSaveEdit")->setValue(1);  // below the least step
        form.accept();
    });
    Actions().AAutoSaveSetup->trigger();
    EXPECT_TRUE(Main().Config().Logging.AutoSave);
    EXPECT_TRUE(Actions().AutoSaveBtn->isChecked());
    // The step of 1 is raised to TAutoSaveForm2::kMinStep.
    EXPECT_EQ(Main().Config().Logging.SaveStep, TAutoSaveForm2::kMinStep);
}

}  // namespace
}  // namespace zid::denvola
