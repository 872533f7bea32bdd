/*
 * Drives the Qt viewer window TSpectrViewForm over files in a temporary folder and checks what it
 * shows, saves and starts. Before each test the fixture writes a station file with a 5-code sweep,
 * a second-generation manager file and a table-description file. Open builds the window with
 * virtual timers, scripted dialogs and a recording program starter, so messages and started
 * programs are captured instead of shown or run. Choose selects a name in the window's file list,
 * which loads that file. Tests then read captions, panel fields, status panels, the spectrum view
 * and the Lirast.ini the window writes back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "lirast/FindResForm.h"
#include "lirast/SpectrViewForm.h"
#include "lirast/ViewerPanel.h"
#include "lirast/ViewerSpectrum.h"
#include "meter1/ConfigFile.h"
#include "platform/IniFile.h"
#include "platform/LocaleFormats.h"
#include "platform/ProgramStarter.h"
#include "platform/ScriptedDialogs.h"
#include "platform/VirtualTimers.h"
#include "widgets/GraphForm.h"
#include "widgets/GraphSection.h"
#include "widgets/SpectrumView.h"

using namespace zid;
using namespace zid::lirast;

namespace {

/// A sweep 800..1000 MHz in `stepCodes` codes of 0.1 MHz with a resonance dip at 900 MHz.
meter1::TSpectrumImage DipSpectrum(int stepCodes) {
    meter1::TSpectrumImage spectrum;
    // With a step of 5 codes, 8000 to 10000 gives (10000 − 8000) / 5 + 1 = 401 points.
    for (int code = 8000; code <= 10000; code += stepCodes) {
        // This is a dip 2500 deep, centred on code 9000 and 40 codes wide at half depth. At 9000
        // the last value is 3300 − 2500 = 800, its minimum, where the search tool must find it.
        const double dip = 2500.0 / (1.0 + std::pow((code - 9000) / 40.0, 2));
        spectrum[code] = {static_cast<uint16_t>(code), 3000, 2000, static_cast<uint16_t>(3300 - dip)};
    }
    return spectrum;
}

/// A file as the station saves it, with a moisture graph in hundredths.
void WriteStationFile(const std::string& path, int stepCodes, bool withSpectrum = true) {
    std::vector<uint16_t> registers(meter1::reg::kRegisterCount, 0);
    registers[0] = 1234;
    registers[1] = 296;
    registers[3] = 20;
    registers[24] = 8000;
    registers[25] = 10000;
    // Register 26 carries the step in codes; 5 codes shows as "0.5" MHz.
    registers[26] = static_cast<uint16_t>(stepCodes);
    registers[29] = 5;
    platform::IniFile ini(path);
    meter1::WriteConfiguration(ini, "Korvel 4.3", registers,
                               withSpectrum ? DipSpectrum(stepCodes) : meter1::TSpectrumImage{});
    widgets::WriteGraphSection(ini, {{1.0, 12.34}});
    ini.UpdateFile();
}

/// A second-generation file whose register 290 asks for moisture in thousandths.
void WriteManagerFile(const std::string& path) {
    // Register 33 = 2 selects table 2, whose checksum key 897 holds 15123; TabDescr.ini names that
    // checksum. The two image points are 800.0 and 800.1 MHz.
    platform::IniFile ini = platform::IniFile::FromText(
        path,
        "[Configuration]\nVersion=2\n[Registers]\n0=12345\n33=2\n290=32768\n261=8000\n262=2000\n263=100\n"
        "[Tables]\n897=15123\n"
        "[Image]\n800000=3000,2000,3000\n800100=3000,2000,2900\n[Graph]\nG0=1000,12345\n");
    ini.UpdateFile();
}

class ViewerWindowTest : public testing::Test {
protected:
    void SetUp() override {
        platform::LocaleFormats formats;
        formats.decimalSeparator = '.';
        platform::SetCurrentLocale(formats);
        // The full path is passed as the command-line argument and is expected in the caption.
        station_ = Path("station.cfg");
        WriteStationFile(station_, 5);
        WriteManagerFile(Path("manager.cfg"));
        // The window reads table names by checksum from this file for its status panel.
        platform::IniFile descriptions =
            platform::IniFile::FromText(Path("TabDescr.ini"), "[TableDescription]\n15123=Wheat\n");
        descriptions.UpdateFile();
    }

    std::string Path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

    TSpectrViewForm& Open(const std::string& argument) {
        // Path("") yields the temporary folder, so the window works in that folder.
        window_ = std::make_unique<TSpectrViewForm>(
            TLirastContext{timers_, dialogs_, programs_, Path(""), Path(""), argument});
        window_->show();
        // processEvents lets the window finish loading and showing before the test reads it.
        QApplication::processEvents();
        return *window_;
    }

    void Choose(const QString& name) {
        // A failed ASSERT here only leaves Choose, and the calling test goes on.
        const auto items = window_->FileList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        window_->FileList()->setCurrentItem(items.first());
    }

    QTemporaryDir dir_;
    std::string station_;
    platform::VirtualTimers timers_;
    platform::ScriptedDialogs dialogs_;
    platform::RecordingProgramStarter programs_;
    // Each Open replaces this pointer, which destroys any earlier form.
    std::unique_ptr<TSpectrViewForm> window_;
};

TEST_F(ViewerWindowTest, OpensTheFileNamedOnTheCommandLine) {
    TSpectrViewForm& w = Open(station_);
    EXPECT_EQ(w.windowTitle().toStdString(), "Lirast 4.3 - " + station_);
    EXPECT_EQ(w.Panel().FieldText("Moisture"), "12.34 %");
    EXPECT_EQ(w.Panel().FieldText("Temperature"), "t=23°C");
    EXPECT_EQ(w.Panel().FieldText("ScanStep"), "0.5");
    EXPECT_EQ(w.StatusText(0), "Addr: 5");
    // Only the prefix is compared; the rest depends on the table registers.
    EXPECT_EQ(w.StatusText(6).left(9), "Checksum=");
    // Only station.cfg and manager.cfg are listed; TabDescr.ini is not.
    EXPECT_EQ(w.FileList()->count(), 2);
    EXPECT_TRUE(w.Panel().WorkbenchButton()->isEnabled());
    EXPECT_EQ(w.File().Spectrum.size(), 401u);
    ASSERT_EQ(w.Graph().Points().size(), 1u);
    EXPECT_DOUBLE_EQ(w.Graph().Points()[0].Moisture, 12.34);
    EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(ViewerWindowTest, CaptionTellsAMissingSpectrumOrABadFormat) {
    WriteStationFile(Path("empty.cfg"), 5, false);
    platform::IniFile bad =
        platform::IniFile::FromText(Path("bad.cfg"), "[Configuration]\nVersion=7\n[Registers]\n");
    bad.UpdateFile();
    // Opening the folder itself loads no file, so the caption names only the folder.
    TSpectrViewForm& w = Open(Path(""));
    EXPECT_EQ(w.windowTitle().toStdString(), "Lirast 4.3 - " + Path(""));
    Choose("empty.cfg");
    EXPECT_EQ(w.windowTitle().toStdString(), "Lirast 4.3 - " + Path("empty.cfg") + " - Spectr not present");
    EXPECT_EQ(w.Panel().FieldText("Moisture"), "12.34 %");
    Choose("bad.cfg");
    EXPECT_EQ(w.windowTitle().toStdString(), "Lirast 4.3 - " + Path("bad.cfg") + " - Invalid file format");
    // A refused file clears the fields instead of leaving the previous file's values.
    EXPECT_EQ(w.Panel().FieldText("Moisture"), "");
}

TEST_F(ViewerWindowTest, PrecisionFlagDoesNotLeakToTheNextFile) {
    TSpectrViewForm& w = Open(station_);
    Choose("manager.cfg");
    // Precision is taken from each loaded file, so switching back to the station file must drop
    // it.
    EXPECT_TRUE(w.File().Precise());
    EXPECT_EQ(w.StatusText(6), "Checksum=15123 (Wheat)");
    EXPECT_EQ(w.Panel().FieldText("Moisture"), "12.345 %");
    EXPECT_EQ(w.Panel().FieldText("ScanBottom"), "800.000");
    ASSERT_EQ(w.Graph().Points().size(), 1u);
    EXPECT_DOUBLE_EQ(w.Graph().Points()[0].Moisture, 12.345);
    Choose("station.cfg");
    EXPECT_FALSE(w.File().Precise());
    EXPECT_EQ(w.Panel().FieldText("Moisture"), "12.34 %");
    EXPECT_DOUBLE_EQ(w.Graph().Points()[0].Moisture, 12.34);
}

TEST_F(ViewerWindowTest, PointersSnapToTheFileScanGrid) {
    TSpectrViewForm& w = Open(station_);
    widgets::TSpectrumView& view = w.View();
    // The view is pinned to the sweep range so pixel positions map onto known codes.
    view.SetMinViewMHz(800);
    view.SetMaxViewMHz(1000);
    view.ShowPointer(1, true);
    view.SetPointer(1, 9000);
    const int x = view.Scale().X(9000);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(x, 100));
    // Drags of several sizes; every code reached must be 8000 plus a multiple of the file's 5-code
    // step.
    for (int to : {x + 7, x + 33, x + 101}) {
        QTest::mouseMove(&view, QPoint(to, 100));
        const int code = view.Settings().VisKoord1;
        EXPECT_EQ((code - 8000) % 5, 0) << code;
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(x + 101, 100));
    const int code = view.Settings().VisKoord1;
    // Pointer codes are tenths of a MHz, so code / 10.0 is the frequency shown.
    const std::string expected = "Pointer 1: " + PointerFrequencyText(code / 10.0) + "  ";
    EXPECT_EQ(w.PointerText(1).toStdString().substr(0, expected.size()), expected);
}

TEST_F(ViewerWindowTest, ASecondGenerationSweepFinerThanASlotKeepsEveryPointApart) {
    std::string image = "[Image]\n";
    for (int kHz = 900000; kHz <= 900200; kHz += 25)
        image += std::to_string(kHz) + "=3000,2000,1000\n";
    platform::IniFile file = platform::IniFile::FromText(
        Path("fine.cfg"), "[Configuration]\nVersion=2\n[Registers]\n261=36000\n262=8\n263=25\n" + image);
    file.UpdateFile();
    // A 900 to 905 MHz view at 400 pixels or more gives at least 80 pixels per MHz, which is 2
    // pixels per 25 kHz point.
    platform::IniFile settings =
        platform::IniFile::FromText(Path("Lirast.ini"), "[Main]\nMinViewFreq=900\nMaxViewFreq=905\n");
    settings.UpdateFile();
    TSpectrViewForm& w = Open(Path("fine.cfg"));
    ASSERT_EQ(w.View().Points().Size(), 9);
    const QImage& picture = w.View().Image();
    ASSERT_GE(picture.width(), 400);
    std::vector<int> columns;
    // Each column where the falling-wave colour appears at least once is recorded once.
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(x, y) == qRgb(255, 255, 0)) {  // the falling wave
                columns.push_back(x);
                break;
            }
    // 0.1 MHz slots would have put them on three columns.
    EXPECT_EQ(columns.size(), 9u);
    // Scale codes are 0.1 MHz, so 9000 and 9002 are the first and last points, 900.0 and 900.2
    // MHz.
    EXPECT_EQ(columns.front(), w.View().Scale().X(9000));
    EXPECT_EQ(columns.back(), w.View().Scale().X(9002));
}

TEST_F(ViewerWindowTest, SearchToolFindsTheResonanceAndDrawsItsLines) {
    TSpectrViewForm& w = Open(station_);
    TFindResForm& tool = w.FindResForm();
    w.ShowResTool()->setChecked(true);
    EXPECT_TRUE(tool.isVisible());
    // "< >" is the depth text before any search has run.
    EXPECT_EQ(tool.Results().Depth, "< >");
    tool.WidthEdit()->setValue(60);
    // Every search method must find the dip within 0.3 MHz of 900.0.
    for (int method = 0; method < kMethodCount; ++method) {
        SCOPED_TRACE(method);
        tool.MethodBox()->setCurrentIndex(method);
        tool.SearchButton()->click();
        const TResonanceResult& result = w.LastSearch();
        ASSERT_TRUE(result.Frequency);
        EXPECT_NEAR(*result.Frequency, 900.0, 0.3);
        EXPECT_EQ(tool.Results().Resonance, ResultTexts(result).Resonance);
        EXPECT_FALSE(w.View().ExtraSeries().empty());
    }
    EXPECT_EQ(w.Settings().MinimumFinder.Width, 60);
    // A new file forgets the last search's lines and results.
    Choose("manager.cfg");
    EXPECT_TRUE(w.View().ExtraSeries().empty());
    EXPECT_EQ(tool.Results().Depth, "< >");
    w.ShowResTool()->setChecked(false);
    EXPECT_FALSE(tool.isVisible());
}

TEST_F(ViewerWindowTest, OnlyTheSearchButtonMakesTheSettingsSaved) {
    {
        TSpectrViewForm& w = Open(station_);
        w.FindResForm().DepthEdit()->setValue(500);
        w.close();
    }
    // A depth typed without a search is not saved; the file still reads 100.
    EXPECT_EQ(ReadMinimumFinder(platform::IniFile(Path("Lirast.ini"))).MinDepth, 100);
    {
        TSpectrViewForm& w = Open(station_);
        w.FindResForm().DepthEdit()->setValue(500);
        w.FindResForm().SearchButton()->click();
        w.close();
    }
    EXPECT_EQ(ReadMinimumFinder(platform::IniFile(Path("Lirast.ini"))).MinDepth, 500);
    platform::IniFile ini(Path("Lirast.ini"));
    // The folder worked in is stored as the working folder and as the first recent folder.
    EXPECT_EQ(ini.ReadString("Main", "WorkDir", ""), QDir::cleanPath(dir_.path()).toStdString());
    EXPECT_EQ(ini.ReadString("RecentFolders", "0", ""), QDir::cleanPath(dir_.path()).toStdString());
}

TEST_F(ViewerWindowTest, WorkbenchStartsOnTheFileShownOrSaysWhyNot) {
    TSpectrViewForm& w = Open(station_);
    w.Panel().WorkbenchButton()->click();
    ASSERT_EQ(programs_.starts.size(), 1u);
    EXPECT_EQ(programs_.starts[0].name, "Brennic");
    EXPECT_EQ(programs_.starts[0].arguments, std::vector<std::string>{station_});
    // With succeed false, the recording starter reports failure, so the window shows a message.
    programs_.succeed = false;
    w.Panel().WorkbenchButton()->click();
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0], "Brennic: not found");
}

TEST_F(ViewerWindowTest, RenameKeepsTheExtensionAndRefusesOtherFolders) {
    TSpectrViewForm& w = Open(station_);
    Choose("station.cfg");
    // The typed extension is replaced by .cfg.
    dialogs_.QueueText("renamed.txt");
    w.RenameFile();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("renamed.cfg"))));
    EXPECT_EQ(w.FileList()->currentItem()->text(), "renamed.cfg");
    EXPECT_TRUE(dialogs_.Messages().empty());
    // A name leading out of the folder and the name of an existing file are each refused with a
    // message, and the selection stays on renamed.cfg.
    for (const char* typed : {"../escaped", "manager"}) {
        dialogs_.QueueText(typed);
        w.RenameFile();
        EXPECT_EQ(dialogs_.Messages().back(), "Ошибка переименования файла.") << typed;
        EXPECT_EQ(w.FileList()->currentItem()->text(), "renamed.cfg");
    }
    // manager.cfg was not overwritten and nothing was created outside the folder.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("manager.cfg"))));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("../escaped.cfg"))));
}

TEST_F(ViewerWindowTest, LanguageRetitlesTheWindows) {
    TSpectrViewForm& w = Open(station_);
    // Index 1 gives the Russian texts and index 0 the English ones.
    w.ApplyLanguage(1);
    EXPECT_EQ(w.FindResForm().windowTitle(), QString::fromUtf8("Поиск минимума"));
    EXPECT_EQ(w.StatusText(0), QString::fromUtf8("Адр: 5"));
    w.ApplyLanguage(0);
    EXPECT_EQ(w.FindResForm().windowTitle(), "Find Minimum");
}

}  // namespace
