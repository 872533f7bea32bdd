/*
 * Drives the manager's table window against a simulated meter through ManagerFixture, finding
 * widgets by object name and advancing simulated time with Run and RunUntil. The tests cover
 * following the meter's active table, wrapping the place spinner, and writing a table file and
 * per-table values into registers. They also cover refusing bad input, and saving, opening and
 * loading collections, including a meter that never answers and a load pushed aside by another
 * write. Helpers build shifted table sets, compare the communication object's TableStore with
 * meter images and read the checksum grid.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>
#include <iostream>

#include "calib/Calibration.h"
#include "calib/Collection.h"
#include "common/SuiteTexts.h"
#include "denvola/ManagerFixture.h"
#include "denvola/tables/TableForm2.h"
#include "meter2/TableImage.h"
#include "platform/TextFile.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using calib::TCalibration;

/// The table window against the simulated meter.
class TableForm2Test : public ManagerFixture {
protected:
    // The manager is started after the fixture's own setup, and language 0 is applied, so every
    // expected text below is taken in language 0 through T4.
    void SetUp() override {
        ManagerFixture::SetUp();
        Start();
        Main().ApplyLanguage(0);
    }

    TTableForm2& Form() { return windows->Tables(); }
    // The type defaults to QPushButton, so Click and most lookups need no type argument; a missing
    // widget records a test failure naming it.
    template <typename Widget = QPushButton>
    Widget* Find(const char* name) {
        Widget* widget = Form().findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Click(const char* name) { Find(name)->click(); }
    // Editing mode holds the shown place, while follow mode tracks the meter's active table, as
    // the first test checks.
    void SetEditing(bool editing) {
        Find<QRadioButton>(editing ? "ModeEdit" : "ModeFollow")->setChecked(true);
    }
    // QLineEdit::setText does not emit textEdited, which Qt keeps for user edits, so the signal is
    // emitted by hand to reach the form's handling of typed text.
    void Type(const char* field, const QString& text) {
        QLineEdit* edit = Find<QLineEdit>(field);
        edit->setText(text);
        emit edit->textEdited(text);
    }
    std::string File(const std::string& name) const { return WorkDir() + "/" + name; }
    /// A table set unlike the meter's: table 1 of the meter with its moistures moved by `shift`.
    TCalibration Shifted(int shift) {
        TCalibration calibration;
        calibration.LoadFromImage(meter.Table(1));
        for (int i = 1; i <= TCalibration::TableCount; ++i)
            for (int j = 1; j <= TCalibration::PointMax; ++j)
                calibration.SetPoint(i, j, calibration.X(i, j), calibration.Y(i, j) + shift);
        // The checksum is recalculated after every point has moved, so Image() and CheckSum() of
        // the result agree with what the tests later compare against the meter's checksum
        // registers.
        calibration.CalcCheckSum();
        return calibration;
    }
    // TableStore is indexed by place; equality with a meter image shows the form's copy of that
    // place has been read in full.
    bool StoreHolds(int table, const meter2::TTableImage& image) { return Comm().TableStore[table] == image; }
    // Row r shows place r+1 for the places listed, with the checksum text in column 1; row 3
    // follows places 1..3 in the tests below.
    QString CrcCell(int row, int column) { return Find<QTableWidget>("CrcGrid")->item(row, column)->text(); }
    // Returns an empty string when no message has been shown, so callers can search it without
    // checking the vector.
    std::string LastMessage() {
        const std::vector<std::string> messages = dialogs.Messages();
        return messages.empty() ? std::string() : messages.back();
    }
    // Returns the message text for `entry` in language 0, the language SetUp applies.
    static std::string T4(common::SuiteText entry) { return common::SuiteMessage(entry, 0); }
};

TEST_F(TableForm2Test, FollowsTheMetersActiveTableAndShowsItsImage) {
    // Place 3 gets a shifted set and becomes the active table; the wait needs both the form's
    // current place and the store's copy of place 3 to match, within 20 s.
    meter.SetTable(3, Shifted(100).Image());
    meter.SetRegister(reg::ActiveTable, 3);
    ASSERT_TRUE(RunUntil([&] { return Form().CurrentTable() == 3 && StoreHolds(3, meter.Table(3)); }, 20000));
    Run(100);
    // The expected checksum is computed from the meter's image itself, so the form's calibration,
    // the spinner and the first memo line are all checked against one value.
    const uint16_t checksum = meter2::TableChecksum(meter.Table(3));
    EXPECT_EQ(Form().Calibration().CheckSum(), checksum);
    EXPECT_EQ(Find<QSpinBox>("SpinCurClb")->value(), 3);
    EXPECT_TRUE(
        Find<QPlainTextEdit>("TableMemo")->toPlainText().startsWith(QString("Checksum=%1. (").arg(checksum)));
    TCalibration expected;
    expected.LoadFromImage(meter.Table(3));
    // The scale is detected for table 1 before its temperature is read; the field is expected to
    // show that temperature less 273.
    expected.DetectScale(1);
    EXPECT_EQ(Find<QLineEdit>("TempEdit")->text(), QString::number(expected.TableTemperature(1) - 273));
    // The list follows the checksum block: places 1..3 and the meter's count.
    ASSERT_TRUE(RunUntil([&] { return CrcCell(2, 1) == QString::number(checksum); }, 5000));
    // Row 2 holds place 3; once the grid shows its checksum, the count field reads 3 and the
    // source field shows the meter caption.
    EXPECT_EQ(Find<QLineEdit>("NumberEdit")->text(), "3");
    EXPECT_EQ(CrcCell(3, 1), "15100");
    EXPECT_EQ(Find<QLineEdit>("SrcEdit1")->text(),
              QString::fromStdString(T4(common::SuiteText::TablesMeter)));

    // Editing holds its table: the meter's active table no longer moves it.
    SetEditing(true);
    // In editing mode only the spinner chooses the place, so 1.5 s later the form still shows 5
    // although the meter's active table stays 3.
    Find<QSpinBox>("SpinCurClb")->setValue(5);
    Run(1500);
    EXPECT_EQ(Form().CurrentTable(), 5);
}

TEST_F(TableForm2Test, TheTablePlaceWrapsRoundTheFiftySixPlaces) {
    const struct {
        int typed;
        int shown;
    } cases[] = {{57, 1}, {0, 56}, {56, 56}, {1, 1}};
    SetEditing(true);
    for (const auto& c : cases) {
        Find<QSpinBox>("SpinCurClb")->setValue(c.typed);
        EXPECT_EQ(Find<QSpinBox>("SpinCurClb")->value(), c.shown) << c.typed;
        EXPECT_EQ(Form().CurrentTable(), c.shown) << c.typed;
    }
}

TEST_F(TableForm2Test, ATableFileIsWrittenIntoThePlaceAndReadBack) {
    const TCalibration table = Shifted(250);
    table.SaveToTextFile(File("wet.csv"));
    SetEditing(true);
    Find<QSpinBox>("SpinCurClb")->setValue(3);
    dialogs.QueueFile(File("wet.csv"));
    // OpenFileBtn takes the queued path from the scripted dialogs and only shows the table, whose
    // checksum must equal the file's; LoadBtn then sends it to the current place, 3.
    Click("OpenFileBtn");
    EXPECT_EQ(Form().Calibration().CheckSum(), table.CheckSum());
    Click("LoadBtn");
    // Success needs the meter's place 3 and the form's stored copy both to equal the file's image,
    // then the meter's checksum register for place 3 to equal the file's checksum, with no message
    // shown.
    ASSERT_TRUE(
        RunUntil([&] { return meter.Table(3) == table.Image() && StoreHolds(3, table.Image()); }, 10000));
    Run(200);
    EXPECT_EQ(meter.Register(reg::TableChecksum(3)), table.CheckSum());
    EXPECT_EQ(Find<QPlainTextEdit>("TableMemo")->toPlainText().toStdString(),
              T4(common::SuiteText::TablesLoaded));
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(TableForm2Test, PerTableValuesLandInTheirRegisters) {
    SetEditing(true);
    // Place 2 is chosen first, so every register in the cases belongs to table 2.
    Find<QSpinBox>("SpinCurClb")->setValue(2);
    const struct {
        const char* field;
        const char* button;
        const char* text;
        int reg;
        uint16_t code;
    } cases[] = {
        {"EditCorr", "BtnSaveCorr", "0,00123", reg::KCorrection(2), 123},
        {"EditCorr", "BtnSaveCorr", "-0.001", reg::KCorrection(2), 65436},
        {"EditDens", "BtnSaveDens", "850.5", reg::TableDensity(2), 8505},
        {"MoistCorr", "BtnSaveMoistCor", "-0.25", reg::MoistureShift(2), 65511},
        {"MoistCorr", "BtnSaveMoistCor", "1,5", reg::MoistureShift(2), 150},
    };
    // Worked codes: "0,00123" gives 123, and "-0.001" gives 65436, which is -100 in 16-bit two's
    // complement, so the correction is scaled by 100000. Density 850.5 gives 8505 (scale 10). The
    // moisture shift -0.25 gives 65511 (-25), and "1,5" gives 150 (scale 100). Both decimal
    // separators are accepted.
    for (const auto& c : cases) {
        Type(c.field, c.text);
        Click(c.button);
        EXPECT_TRUE(RunUntil([&] { return meter.Register(c.reg) == c.code; }, 5000))
            << c.field << " " << c.text;
        Run(100);
        // Once the meter holds the value, the field's base colour must equal the application
        // palette's colour for that widget.
        EXPECT_EQ(Find<QLineEdit>(c.field)->palette().color(QPalette::Base),
                  QApplication::palette(Find<QLineEdit>(c.field)).color(QPalette::Base))
            << "acknowledged: the window colour again";
    }
    // The active table in any mode.
    SetEditing(false);
    // Back in follow mode, AccBtn still makes the spinner's place the meter's active table.
    Find<QSpinBox>("SpinCurClb")->setValue(2);
    Click("AccBtn");
    EXPECT_TRUE(RunUntil([&] { return meter.Register(reg::ActiveTable) == 2; }, 5000));
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(TableForm2Test, BadInputIsRefusedWithAMessageAndNothingSent) {
    SetEditing(true);
    Find<QSpinBox>("SpinCurClb")->setValue(2);
    Run(2000);
    const struct {
        const char* field;
        const char* button;
        const char* text;
        int reg;
    } cases[] = {
        {"EditCorr", "BtnSaveCorr", "abc", reg::KCorrection(2)},
        {"EditCorr", "BtnSaveCorr", "0.5", reg::KCorrection(2)},
        {"EditDens", "BtnSaveDens", "-1", reg::TableDensity(2)},
        {"EditDens", "BtnSaveDens", "", reg::TableDensity(2)},
        {"MoistCorr", "BtnSaveMoistCor", "400", reg::MoistureShift(2)},
        {"MoistCorr", "BtnSaveMoistCor", "1e9", reg::MoistureShift(2)},
    };
    // Each refused entry must add exactly one message and leave its register unchanged, compared
    // with the count and value read just before that entry.
    for (const auto& c : cases) {
        const uint16_t before = meter.Register(c.reg);
        const size_t messages = dialogs.Messages().size();
        Type(c.field, c.text);
        Click(c.button);
        Run(1000);
        EXPECT_EQ(dialogs.Messages().size(), messages + 1) << c.field << " " << c.text;
        EXPECT_EQ(meter.Register(c.reg), before) << c.field << " " << c.text;
    }

    // A table file the reader refuses leaves the shown table as it was and says why.
    const uint16_t shown = Form().Calibration().CheckSum();
    // The reader refuses this file, so the last message names an invalid file format and the shown
    // calibration keeps the checksum it had.
    platform::WriteFileAtomically(File("bad.csv"), "F;278;\r\n1;1,2;\r\n");
    dialogs.QueueFile(File("bad.csv"));
    Click("OpenFileBtn");
    EXPECT_NE(LastMessage().find("Invalid file format"), std::string::npos) << LastMessage();
    EXPECT_EQ(Form().Calibration().CheckSum(), shown);

    // A collection load without a collection file writes nothing, not even the erase.
    const uint16_t first = meter.Register(reg::TableChecksum(1));
    // With no collection file opened, the load stops at once: the no-file message appears, place
    // 1's checksum is untouched and no load is in progress.
    Click("LoadClollectionBtn");
    Run(1000);
    EXPECT_EQ(LastMessage(), T4(common::SuiteText::TablesNoFileOpen));
    EXPECT_EQ(meter.Register(reg::TableChecksum(1)), first);
    EXPECT_FALSE(Form().CollectionLoading());
}

TEST_F(TableForm2Test, SavingAfterTablesOneToThreeGivesThreeTables) {
    // StopExecute is called before TableStore is filled by hand, so the saved collection is built
    // from these entries.
    Main().StopExecute();
    const std::array<TCalibration, 3> sets = {Shifted(10), Shifted(20), Shifted(30)};
    for (int t = 1; t <= 3; ++t)
        Comm().TableStore[t] = sets[t - 1].Image();
    Comm().TableStore[5] = Shifted(50).Image();  // after a place not read: not in the collection
    dialogs.QueueFile(File("three.clc"));
    Click("SaveCollectionBtn");
    const std::string text = platform::ReadFileBytes(File("three.clc"));
    // The index at the head of the file must list three checksums in place order, and the body
    // must hold three blocks whose header line starts with '[' and a digit.
    const calib::TCollectionIndex index = calib::ReadCollectionIndex(text);
    ASSERT_EQ(index.Checksums.size(), 3u);
    const std::vector<std::string> lines = Lines(File("three.clc"));
    const auto blocks = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.size() > 1 && line[0] == '[' && std::isdigit(static_cast<unsigned char>(line[1]));
    });
    EXPECT_EQ(blocks, 3);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(index.Checksums[static_cast<size_t>(t)], sets[static_cast<size_t>(t)].CheckSum());

    // Nothing read at all: nothing to save, and the user is told.
    Comm().TableStore[1] = {};
    // With place 1 emptied, no place counts as read, so saving refuses with TablesNoneRead.
    dialogs.QueueFile(File("none.clc"));
    Click("SaveCollectionBtn");
    EXPECT_EQ(LastMessage(), T4(common::SuiteText::TablesNoneRead));
}

TEST_F(TableForm2Test, ACollectionMovesToAnotherMeterWithEveryImageAndChecksum) {
    // Places 1, 3 and 4 get distinct shifted sets; the meter then reports 4 tables, and the wait
    // runs until the store holds all four images, for up to 30 s.
    meter.SetTable(1, Shifted(70).Image());
    meter.SetTable(3, Shifted(140).Image());
    meter.SetTable(4, Shifted(-40).Image());
    ASSERT_EQ(meter.Register(reg::TableCount), 4);
    ASSERT_TRUE(RunUntil(
        [&] {
            for (int t = 1; t <= 4; ++t)
                if (!StoreHolds(t, meter.Table(t)))
                    return false;
            return true;
        },
        30000));
    dialogs.QueueFile(File("meter.clc"));
    Click("SaveCollectionBtn");

    // A second simulated meter with drift switched off; its table 1 differs from the first
    // meter's, so a copied table can be told from the meter's own.
    metersim::TGenTwoMeter other;
    other.SetDrift(false);
    ASSERT_NE(other.Table(1), meter.Table(1));
    // From here the form talks to the other meter; the collection is reopened from the file just
    // saved, which the source field and the count of 4 confirm.
    UseMeter(&other);
    dialogs.QueueFile(File("meter.clc"));
    Click("OpenCollectionBtn");
    EXPECT_EQ(Find<QLineEdit>("SrcEdit1")->text().toStdString(),
              T4(common::SuiteText::FileCaption) + File("meter.clc"));
    EXPECT_EQ(Find<QLineEdit>("NumberEdit")->text(), "4");
    Click("LoadClollectionBtn");
    // The load is under way right after the click and must end within 30 s of simulated time.
    EXPECT_TRUE(Form().CollectionLoading());
    ASSERT_TRUE(RunUntil([&] { return !Form().CollectionLoading(); }, 30000));
    Run(100);
    EXPECT_EQ(LastMessage(), "Collection loaded: 4 tables.");
    std::cout << "round trip checksums:";
    // Each place 1..4 must match in both image and checksum register, and the printed list records
    // the checksums in the test log; place 5 must show the empty-table checksum.
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(other.Table(t), meter.Table(t)) << t;
        EXPECT_EQ(other.Register(reg::TableChecksum(t)), meter.Register(reg::TableChecksum(t))) << t;
        std::cout << " " << other.Register(reg::TableChecksum(t));
    }
    std::cout << "\n";
    EXPECT_EQ(other.Register(reg::TableCount), 4);
    EXPECT_EQ(other.Register(reg::TableChecksum(5)), meter2::kEmptyTableChecksum);
}

TEST_F(TableForm2Test, ACollectionLoadTheMeterKeepsRefusingEndsWithAMessage) {
    meter.SetTable(3, Shifted(30).Image());
    ASSERT_TRUE(RunUntil([&] { return StoreHolds(3, meter.Table(3)); }, 20000));
    dialogs.QueueFile(File("c.clc"));
    Click("SaveCollectionBtn");
    dialogs.QueueFile(File("c.clc"));
    Click("OpenCollectionBtn");
    // With no meter attached, no request is answered; the load must still end within 60 s, name
    // the erase command and 251 in its message, and hide the progress bar.
    UseMeter(nullptr);
    Click("LoadClollectionBtn");
    ASSERT_TRUE(RunUntil([&] { return !Form().CollectionLoading(); }, 60000))
        << "the gauge never spins forever";
    Run(100);
    EXPECT_NE(LastMessage().find("the erase command"), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find("251"), std::string::npos) << LastMessage();
    EXPECT_FALSE(Find<QWidget>("ProgBar")->isVisible());
}

TEST_F(TableForm2Test, ACollectionLoadPushedAsideByAnotherWriteSaysSo) {
    meter.SetTable(3, Shifted(30).Image());
    ASSERT_TRUE(RunUntil([&] { return StoreHolds(3, meter.Table(3)); }, 20000));
    dialogs.QueueFile(File("c.clc"));
    Click("SaveCollectionBtn");
    dialogs.QueueFile(File("c.clc"));
    Click("OpenCollectionBtn");
    // The load is started and then displaced at once by AccBtn's own write.
    Click("LoadClollectionBtn");
    Click("AccBtn");  // clears the queue for its own write before the erase went out
    Run(100);
    EXPECT_FALSE(Form().CollectionLoading());
    EXPECT_NE(LastMessage().find("another write"), std::string::npos) << LastMessage();
    // The meter still reports the 3 tables it had after setup, so the erase never reached it.
    EXPECT_EQ(meter.Register(reg::TableCount), 3) << "nothing erased";
}

TEST_F(TableForm2Test, AConfigurationWrittenByTheManagerOpensAsACollection) {
    meter.SetTable(3, Shifted(30).Image());
    ASSERT_TRUE(RunUntil([&] { return StoreHolds(3, meter.Table(3)); }, 20000));
    // The manager's configuration file holds the table list: opened as a collection, it shows
    // count 3 and rows 0..2 matching the meter's checksum registers for places 1..3, with no
    // message.
    Main().SaveConfiguration(File("conf.cfg"));
    dialogs.QueueFile(File("conf.cfg"));
    Click("OpenCollectionBtn");
    EXPECT_EQ(Find<QLineEdit>("NumberEdit")->text(), "3");
    for (int t = 1; t <= 3; ++t)
        EXPECT_EQ(CrcCell(t - 1, 1), QString::number(meter.Register(reg::TableChecksum(t)))) << t;
    EXPECT_EQ(CrcCell(3, 1), "15100");
    EXPECT_TRUE(dialogs.Messages().empty());

    // Back to the meter: its list again, the count waiting for the next checksum block.
    Click("DeviceColBtn");
    // Back on the meter, the count is blank until the meter's next checksum block fills it again,
    // within 5 s.
    EXPECT_EQ(Find<QLineEdit>("NumberEdit")->text(), "");
    ASSERT_TRUE(RunUntil([&] { return Find<QLineEdit>("NumberEdit")->text() == "3"; }, 5000));
}

TEST_F(TableForm2Test, ACollectionWithAMissingBlockSaysSoAndIsNotLoaded) {
    const TCalibration set = Shifted(30);
    std::string text = calib::CollectionText({set.Image()}, nullptr);
    // An index line for place 2 is inserted right after the first CRLF, so the index names a
    // checksum that has no block.
    text.insert(text.find("\r\n") + 2, "2=12345;  \"gone\"\r\n");
    // The index now lists 12345 too, which has no block.
    platform::WriteFileAtomically(File("holes.clc"), text);
    dialogs.QueueFile(File("holes.clc"));
    Click("OpenCollectionBtn");
    // Opening already reports the missing checksum; loading afterwards writes nothing and leaves
    // place 1's checksum as it was.
    EXPECT_NE(LastMessage().find("12345"), std::string::npos) << LastMessage();
    const uint16_t first = meter.Register(reg::TableChecksum(1));
    Click("LoadClollectionBtn");
    Run(1000);
    EXPECT_NE(LastMessage().find("Nothing was written"), std::string::npos) << LastMessage();
    EXPECT_EQ(meter.Register(reg::TableChecksum(1)), first);
}

}  // namespace
}  // namespace zid::denvola
