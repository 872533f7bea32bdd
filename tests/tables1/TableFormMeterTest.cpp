// The table editor against a simulated meter: reading the four tables, writing them with the table
// job, and the meter's stored calibrations.
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "TableFormFixture.h"
#include "common/MessageTables.h"
#include "tables1/TableChart.h"

namespace zid::tables1 {
namespace {

namespace reg = meter1::reg;

int MoistureRegister(int table, int row) {
    return reg::TableStart(table) + 2 * row;
}

TEST_F(TableFormFixture, OpeningWhilePollingShowsTheMetersFourTablesAndFollowsTheNextRound) {
    RunTableRound();
    form.Open();

    const TCalibrationSet expected = MeterSet();
    EXPECT_EQ(form.Set(), expected);
    EXPECT_EQ(form.CheckSum(), expected.CheckSum());
    EXPECT_EQ(form.windowTitle(), "Calibration tables (table 4 received)");
    for (int row = 1; row <= TCalibrationTable::RowCount; ++row) {
        EXPECT_EQ(Cell(row - 1, 0).toStdString(), expected.Table(1).KText(row));
        EXPECT_EQ(Cell(row - 1, 1).toStdString(), expected.Table(1).MoistureText(row));
    }
    EXPECT_EQ(Find<QLineEdit>("TempEdit")->text(), "5");  // the simulator's first table is at 5 °C
    auto* chart = Find<TTableChart>("Chart1");
    for (int n = 1; n <= 4; ++n) {
        ASSERT_EQ(chart->PointCount(n), 15);
        EXPECT_EQ(chart->Point(n, 14),
                  QPointF(expected.Table(n).RowK(15), expected.Table(n).RowMoisture(15)));
    }
    const QStringList memo = Find<QPlainTextEdit>("TableMemo")->toPlainText().split('\n');
    EXPECT_EQ(memo.value(0).toStdString(), expected.CheckSumLine(0));
    EXPECT_EQ(memo.value(1), "-");  // no description stored for this set
    EXPECT_TRUE(Find<QLabel>("CorrLbl")->text().startsWith("Correction=0,00000"));
    // Read mode: nothing to edit or write.
    EXPECT_FALSE(form.EditMode());
    EXPECT_FALSE(Grid()->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("SaveBtn")->isEnabled());

    // The next complete round from the exchange cycle replaces the set again ...
    meter.SetRegister(MoistureRegister(3, 1), 1234);
    RunTableRound();
    EXPECT_EQ(form.Set().Table(3).Moisture[0], 1234);
    EXPECT_FALSE(form.Waiting());
    // ... and once it has, the set stays until waiting starts again.
    meter.SetRegister(MoistureRegister(3, 1), 4321);
    RunTableRound();
    EXPECT_EQ(form.Set().Table(3).Moisture[0], 1234);
    EXPECT_EQ(form.windowTitle(), "Calibration tables");
}

TEST_F(TableFormFixture, GridAlwaysShowsTheChosenTableWhileTablesArrive) {
    form.show();  // waiting, nothing read yet
    ChooseTable(3);
    // Tables 1, 2 and 4 arrive while table 3 is chosen: the grid must never show them.
    comm.OnTable = [this](int table) {
        form.TableRead(table);
        EXPECT_EQ(Cell(14, 1).toStdString(), form.Set().Table(3).MoistureText(15)) << "after table " << table;
        EXPECT_EQ(Find<QLineEdit>("TempEdit")->text().toInt(), form.Set().Table(3).Temperature - 273);
    };
    RunTableRound();
    EXPECT_FALSE(form.Waiting());
    EXPECT_EQ(form.CurrentTable(), 3);
    EXPECT_EQ(Find<QLineEdit>("TempEdit")->text(), "35");
    EXPECT_EQ(Find<QLabel>("Shape1")->property("colour").value<QColor>(), TTableChart::Colour(3));
    EXPECT_EQ(Find<QGroupBox>("TableBox")->title(), "Third table");
}

TEST_F(TableFormFixture, EditedCellIsWrittenToTheMeterByTheTableJob) {
    RunTableRound();
    form.Open();
    const TCalibrationSet before = MeterSet();
    ChooseEditMode();
    ChooseTable(2);
    EnterCell(2, 1, "6.3");  // row 3's moisture, typed with a point where the locale has a comma
    Click("SaveBtn");

    EXPECT_EQ(comm.JobState(), 9);
    EXPECT_EQ(comm.TargetImage[static_cast<size_t>(MoistureRegister(2, 3))], 630);
    ASSERT_TRUE(RunUntil([this] { return comm.JobState() == 0; }, 30000));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(meter.Register(MoistureRegister(2, 3)), 630);
    const TCalibrationSet after = MeterSet();
    EXPECT_EQ(after.Table(1), before.Table(1));
    EXPECT_EQ(after.Table(3), before.Table(3));
    EXPECT_EQ(after.Table(4), before.Table(4));
    EXPECT_EQ(after.Table(2), form.Set().Table(2));
    EXPECT_TRUE(dialogs.History().empty());
}

TEST_F(TableFormFixture, EditStillOpenInTheLastCellIsWrittenToo) {
    RunTableRound();
    form.Open();
    ChooseEditMode();
    TypeIntoOpenEditor(14, 1, "40,5");  // the last cell; no Enter, no click elsewhere
    Click("SaveBtn");

    EXPECT_EQ(comm.TargetImage[static_cast<size_t>(MoistureRegister(1, 15))], 4050);
    ASSERT_TRUE(RunUntil([this] { return comm.JobState() == 0; }, 30000));
    EXPECT_EQ(meter.Register(MoistureRegister(1, 15)), 4050);
}

TEST_F(TableFormFixture, RefusedEditStopsTheWriteAndStaysForCorrection) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"0,5", "In table used coefficient less then 1 !"},
        {"1,2x", "'1,2x' is not a valid floating point value"},
    };
    RunTableRound();
    form.Open();
    ChooseEditMode();
    const TCalibrationSet before = form.Set();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.ClearHistory();
        EnterCell(0, 0, c.typed);
        Click("SaveBtn");
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{c.message});
        EXPECT_EQ(comm.JobState(), 0);
        EXPECT_EQ(Cell(0, 0), c.typed);
        EXPECT_EQ(form.Set().Table(1), before.Table(1));

        // Choosing another table keeps the refused text where it was typed.
        ChooseTable(2);
        EXPECT_EQ(form.CurrentTable(), 1);
        EXPECT_TRUE(Find<QRadioButton>("RG1Item1")->isChecked());
        EXPECT_EQ(Cell(0, 0), c.typed);
    }
    // Corrected, it goes through.
    dialogs.ClearHistory();
    EnterCell(0, 0, "1,0100");
    ChooseTable(2);
    EXPECT_TRUE(MessagesShown().empty());
    EXPECT_EQ(form.Set().Table(1).Coefficient[0], 5050);
}

TEST_F(TableFormFixture, NoJobStartsWithoutAnOpenPortOrDuringAnotherJob) {
    RunTableRound();
    form.Open();
    ChooseEditMode();

    comm.SetJobState(101);  // writing the scan range
    Click("SaveBtn");
    Click("AddBtn");
    EXPECT_EQ(comm.JobState(), 101);
    EXPECT_EQ(MessagesShown(),
              (std::vector<std::string>{"Another job is running: wait for it or abort it.",
                                        "Another job is running: wait for it or abort it."}));

    comm.SetJobState(0);
    comm.Close();
    dialogs.ClearHistory();
    Click("SaveBtn");
    EXPECT_EQ(comm.JobState(), 0);
    EXPECT_EQ(MessagesShown(),
              std::vector<std::string>{"The port is closed: nothing was sent to the meter."});
}

TEST_F(TableFormFixture, TablesReadDuringAJobChangeNothing) {
    RunTableRound();
    form.Open();
    form.StartWaiting();
    const TCalibrationSet before = form.Set();
    meter.SetRegister(MoistureRegister(1, 1), 999);
    comm.SetJobState(29);  // a state no job handles stays as it is
    RunTableRound();
    EXPECT_EQ(form.Set(), before);
    EXPECT_EQ(form.windowTitle(), "Calibration tables");
    EXPECT_TRUE(form.Waiting());
}

// ---- The meter's stored calibrations ----

struct OldFirmwareFixture : TableFormFixture {
    static metersim::TGenOneOptions Options() {
        metersim::TGenOneOptions options;
        options.firmware = {8, -1};
        return options;
    }
    OldFirmwareFixture() : TableFormFixture(Options()) {}
};

TEST_F(OldFirmwareFixture, MeterBelowFirmware10OffersOneCalibrationOnly) {
    RunTableRound();
    form.Open();
    auto* edit = Find<QLineEdit>("CurTabEdit");
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), "1");
    EXPECT_EQ(Find<QLabel>("NumTabLbl")->text(), "Number of calibrations 1");
    EXPECT_FALSE(Find<QPushButton>("AddBtn")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("DelBtn")->isEnabled());
    TypeKeys(edit, "2");
    EXPECT_FALSE(Find<QPushButton>("AccBtn")->isEnabled());
    // Its tables hold k × 100; the editor shows them in the fine scale like any other.
    EXPECT_EQ(form.Set().Table(1).Coefficient[0], meter.Register(reg::TableStart(1) + 1) * 50);
}

TEST_F(TableFormFixture, SelectingACalibrationBringsItsTables) {
    RunTableRound();
    form.Open();
    const TCalibrationSet first = form.Set();
    auto* edit = Find<QLineEdit>("CurTabEdit");
    auto* accBtn = Find<QPushButton>("AccBtn");
    EXPECT_EQ(Find<QLabel>("NumTabLbl")->text(), "Number of calibrations: 2");
    EXPECT_EQ(edit->text(), "1");
    EXPECT_FALSE(accBtn->isEnabled());

    // A number the meter does not hold would keep the job waiting for ever.
    TypeKeys(edit, "5");
    ASSERT_TRUE(accBtn->isEnabled());
    accBtn->click();
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Number of calibrations: 2"});
    EXPECT_EQ(comm.JobState(), 0);

    TypeKeys(edit, "2");
    Run(1000);  // the refresh leaves the number alone while the user is choosing
    EXPECT_EQ(edit->text(), "2");
    accBtn->click();
    EXPECT_FALSE(accBtn->isEnabled());
    EXPECT_EQ(comm.JobState(), 25);
    EXPECT_EQ(comm.TargetImage[reg::ActiveCalibration], 2);
    EXPECT_TRUE(form.Waiting());
    ASSERT_TRUE(RunUntil([this] { return comm.JobState() == 0 && !form.Waiting(); }, 30000));
    EXPECT_EQ(meter.Register(reg::ActiveCalibration), 2);
    EXPECT_EQ(form.Set(), MeterSet());
    EXPECT_NE(form.Set(), first);
    EXPECT_EQ(edit->text(), "2");
}

TEST_F(TableFormFixture, AddingAndDeletingCalibrations) {
    RunTableRound();
    form.Open();
    Click("AddBtn");
    EXPECT_EQ(comm.JobState(), 21);
    ASSERT_TRUE(RunUntil([this] { return comm.JobState() == 0; }, 30000));
    Run(1000);
    EXPECT_EQ(meter.Register(reg::CalibrationCount), 3);
    EXPECT_EQ(Find<QLabel>("NumTabLbl")->text(), "Number of calibrations: 3");

    Click("DelBtn");  // the scripted user answers No
    EXPECT_EQ(comm.JobState(), 0);
    EXPECT_EQ(MessagesShown(),
              std::vector<std::string>{"Are you sure you want to change the device calibration?"});
    dialogs.QueueAnswer(platform::MessageAnswer::Yes);
    Click("DelBtn");
    EXPECT_EQ(comm.JobState(), 23);
    ASSERT_TRUE(RunUntil([this] { return comm.JobState() == 0 && !form.Waiting(); }, 30000));
    EXPECT_EQ(meter.Register(reg::CalibrationCount), 2);
    EXPECT_EQ(form.Set(), MeterSet());
}

}  // namespace
}  // namespace zid::tables1
