// The workbench's main window and tool windows: open, edit, drag, apply, save and reload; two
// calibrations; shift and transfer; settings across runs; refused input.
#include <QChart>
#include <QComboBox>
#include <QFileInfo>
#include <QLineSeries>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>

#include "BrennicFixture.h"
#include "brennic/charts/CalibChart.h"
#include "brennic/main/CalcBox.h"
#include "brennic/main/CalibView.h"
#include "brennic/results/CalibrationGroup.h"
#include "brennic/tools/FormShift.h"
#include "brennic/tools/FormTrans.h"
#include "common/MessageTables.h"

namespace zid::brennic {
namespace {

using calib::TCalibration;
using calib::samples::FourTables;

// Builds a left-button mouse event at a widget-local position, with the global position mapped
// from it, and delivers it with sendEvent, so the handler has already run when the call returns. A
// release carries no held buttons, while a press or move carries the left button, as a real drag
// would report.
void SendMouse(QWidget* target, QEvent::Type type, const QPoint& position, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, QPointF(position), target->mapToGlobal(QPointF(position)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &event);
}

// The combo box counts from 0 while tables count from 1, so table 2 selects index 1. Setting the
// index does not emit activated, so the signal is emitted by hand to run the view's table-switch
// handler.
void ChooseTable(TCalibView& view, int table) {
    view.TableChoice->setCurrentIndex(table - 1);
    emit view.TableChoice->activated(table - 1);
}

/// Drags point `index` of table `table` of the first view by `offset` pixels; returns where the
/// mouse let it go, in chart values.
QPointF Drag(TCalibChart& chart, int table, int index, QPoint offset, Qt::KeyboardModifiers modifiers) {
    // The start is the on-screen pixel of the point in view 0. The index counts from 0, so index 4
    // is point 5 in the 1-based X/Y accessors.
    const QPoint from = chart.PositionOf(0, table, index);
    const QPoint to = from + offset;
    // Press, move and release all go to the viewport, and all carry the same modifiers, because
    // the modifiers held during the drag choose what the drop changes.
    SendMouse(chart.viewport(), QEvent::MouseButtonPress, from, modifiers);
    SendMouse(chart.viewport(), QEvent::MouseMove, to, modifiers);
    SendMouse(chart.viewport(), QEvent::MouseButtonRelease, to, modifiers);
    // The drop pixel is mapped through the dragged table's own series, so the value uses that
    // series' axes; the tests compare stored integers with this value after rounding.
    return chart.chart()->mapToValue(chart.mapToScene(to), chart.Series(0, table));
}

TEST_F(BrennicTest, OpenEditDragApplySaveAndReload) {
    const TCalibration sample = FourTables();
    const std::string file = SaveSample("four.csv", sample);
    Start(file);
    EXPECT_EQ(form->windowTitle().toStdString(), "Brennic - " + file);
    EXPECT_EQ(form->FileList()->count(), 1);
    TCalibView& view = form->View(0);
    // Grid row 2 holds point 2 of the shown table, and column 0 holds its k text.
    EXPECT_EQ(view.Cell(2, 0).toStdString(), sample.PointKText(1, 2));
    // The field shows the table temperature in degrees, so a 273 K table shows 0.
    EXPECT_EQ(view.Temperature->text(), QString::number(sample.TableTemperature(1) - 273));
    for (int table = 1; table <= 4; ++table)
        EXPECT_EQ(form->Chart().Series(0, table)->count(), 15);
    EXPECT_EQ(form->SummaryText("CheckSum"), QString::number(sample.CheckSum()));

    // In view mode the chart does not take a drag.
    Drag(form->Chart(), 1, 4, {0, -30}, Qt::ShiftModifier);
    // The whole set still equals the sample, so a drag in view mode stored nothing.
    EXPECT_EQ(form->Current().Set(), sample.Set());

    form->AChangeModeEnable->trigger();
    // A comma decimal is accepted: Y is stored in hundredths, so 5,5 becomes 550 and is
    // redisplayed as "5.50".
    view.SetCell(3, 1, "5,5");
    form->AApply->trigger();
    EXPECT_EQ(form->Current().Y(1, 3), 550);
    EXPECT_EQ(view.Cell(3, 1), "5.50");
    EXPECT_EQ(form->Current().Y(2, 3), sample.Y(2, 3)) << "only the selected table takes the grid";

    ChooseTable(view, 2);
    // With only Shift held, the drop moves just point 5 of table 2. X is stored as the chart value
    // times 5000 and Y times 100, so a drop at (0.3, 2.5) stores 1500 and 250.
    const QPointF one = Drag(form->Chart(), 2, 4, {12, -25}, Qt::ShiftModifier);
    EXPECT_EQ(form->Current().X(2, 5), std::lround(one.x() * 5000));
    EXPECT_EQ(form->Current().Y(2, 5), std::lround(one.y() * 100));
    EXPECT_EQ(form->Current().X(3, 5), sample.X(3, 5));
    EXPECT_EQ(view.Cell(5, 1).toStdString(), form->Current().PointValueText(2, 5))
        << "the grid follows the drag";
    // Shift with Control copies the dropped Y into point 8 of all four tables; the dropped X is
    // not checked.
    const QPointF all = Drag(form->Chart(), 2, 7, {0, 20}, Qt::ShiftModifier | Qt::ControlModifier);
    for (int table = 1; table <= 4; ++table)
        EXPECT_EQ(form->Current().Y(table, 8), std::lround(all.y() * 100)) << table;
    // A copy of the edited set is checksummed here, so the summary must already show the checksum
    // of the current data.
    TCalibration edited = form->Current();
    edited.CalcCheckSum();
    EXPECT_EQ(form->SummaryText("CheckSum"), QString::number(edited.CheckSum()));

    // The queued path answers the save dialog that SaveAs opens; the saved file joins the list as
    // a second entry.
    dialogs.QueueFile(Path("edited.csv"));
    form->SaveAs();
    EXPECT_EQ(form->FileList()->count(), 2);
    ASSERT_TRUE(form->LoadCalibration(Path("edited.csv")));
    EXPECT_EQ(form->Current().Set(), edited.Set());
    EXPECT_EQ(form->SummaryText("CheckSum"), QString::number(edited.CheckSum()));
    // No message box was raised at any step of the run.
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(BrennicTest, TwoCalibrationsSideBySide) {
    TCalibration other = FourTables();
    // Adding 100 to every X of table 1 gives b.csv a checksum different from a.csv.
    for (int j = 1; j <= 15; ++j)
        other.SetPoint(1, j, other.X(1, j) + 100, other.Y(1, j));
    SaveSample("a.csv", FourTables());
    SaveSample("b.csv", other);
    Start(Path("a.csv"));
    auto* tabs = form->findChild<QTabWidget*>("TabPageControl");
    EXPECT_FALSE(tabs->isTabVisible(1));
    form->ADouble->trigger();
    EXPECT_TRUE(tabs->isTabVisible(1));
    // Loading goes into the tab that is current, so showing tab 1 first makes b.csv land in
    // Second.
    tabs->setCurrentIndex(1);
    ASSERT_TRUE(form->LoadCalibration(Path("b.csv")));
    EXPECT_EQ(&form->Current(), &form->Second());
    other.CalcCheckSum();
    EXPECT_EQ(form->Second().CheckSum(), other.CheckSum());
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("CS2=%1").arg(other.CheckSum()));
    EXPECT_TRUE(tabs->tabText(0).startsWith("CS1="));
    EXPECT_EQ(form->Chart().Series(1, 1)->count(), 15);
    EXPECT_EQ(form->Chart().Series(0, 1)->count(), 15) << "the first view stays drawn";

    // Toggling again hides the tab, empties the second view's series and makes First current
    // again.
    form->ADouble->trigger();
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_EQ(form->Chart().Series(1, 1)->count(), 0);
    EXPECT_EQ(&form->Current(), &form->First());
}

TEST_F(BrennicTest, ShiftAndTransferThroughTheirWindows) {
    const TCalibration sample = FourTables();
    SaveSample("four.csv", sample);
    // The transfer table has two points, and k2 is 1.5 times k1 on both (1.0 to 1.5, 3.0 to 4.5).
    Write("trans.csv", "R;;\n1;1.0000;1.5000\n2;3.0000;4.5000\n");
    Write("meter.cfg", "[Configuration]\nVersion=1\n[Registers]\nR3=9\n");
    Start(Path("four.csv"));

    TFormShift& shift = form->Shift();
    EXPECT_FALSE(shift.ChangeK->isEnabled()) << "only in edit mode";
    form->AChangeModeEnable->trigger();
    // The comma is accepted here and shown back with a point once the shift is applied.
    shift.DeltaK->setText("0,01");
    // Tables[1] is table 2, so unchecking it keeps table 2 unchanged.
    shift.Tables[1]->setChecked(false);
    // Points 2 to 4 are shifted, both ends included; at 5000 per unit of k, 0.01 adds 50 to each
    // X.
    shift.KRows[0]->setValue(2);
    shift.KRows[1]->setValue(4);
    shift.ChangeK->click();
    for (int table = 1; table <= 4; ++table)
        for (int j = 1; j <= 15; ++j)
            EXPECT_EQ(form->Current().X(table, j) - sample.X(table, j),
                      table != 2 && j >= 2 && j <= 4 ? 50 : 0);
    EXPECT_EQ(shift.DeltaK->text(), "0.01");

    // The transfer table is chosen as the file shown; a configuration file is refused.
    TFormTrans& trans = form->Trans();
    // The load result is not checked. Select takes whatever file is shown and reports the
    // configuration file as unsuitable.
    form->LoadCalibration(Path("meter.cfg"));
    trans.Select();
    EXPECT_TRUE(trans.Group().Memo->toPlainText().contains("Unsuitable file"));
    ASSERT_TRUE(form->LoadCalibration(Path("trans.csv")));
    trans.Select();
    EXPECT_EQ(trans.Group().FileName->text(), "trans.csv");
    ASSERT_TRUE(form->LoadCalibration(Path("four.csv")));
    // The simple view mode disables Apply, and edit mode enables it again.
    form->ASimpleViewMode->trigger();
    EXPECT_FALSE(trans.Group().Apply->isEnabled());
    form->AChangeModeEnable->trigger();
    ASSERT_TRUE(trans.Group().Apply->isEnabled());
    // Table 3 is selected, yet the expectations below cover all four tables.
    ChooseTable(form->View(0), 3);
    trans.Group().Apply->click();
    // k2 = 1.5·k1 on the one segment: every table keeps its own converted points.
    for (int table = 1; table <= 4; ++table)
        for (int j = 1; j <= 15; ++j)
            EXPECT_NEAR(form->Current().X(table, j), 1.5 * sample.X(table, j), 0.5) << table << "," << j;
    TCalibration converted = form->Current();
    converted.CalcCheckSum();
    EXPECT_EQ(form->SummaryText("CheckSum"), QString::number(converted.CheckSum()));
}

TEST_F(BrennicTest, SettingsLanguageAndFolderAcrossRuns) {
    SaveSample("four.csv", FourTables());
    // A folder path is passed instead of a file.
    Start(directory.path().toStdString());
    EXPECT_EQ(form->FileList()->count(), 1) << "a folder argument opens that folder";
    form->ALanguage[3]->trigger();
    form->AResults->trigger();
    form->ACalc->trigger();
    // Closing writes Brennic.ini, which is then searched as plain text for the saved settings.
    Close();
    const std::string ini = Read("Brennic.ini");
    EXPECT_NE(ini.find("Language=3"), std::string::npos) << ini;
    EXPECT_NE(ini.find("ResultPanel=1"), std::string::npos);
    EXPECT_NE(ini.find("WorkDir=" + directory.path().toStdString()), std::string::npos);

    // The file does not exist, so the title falls back to the saved work folder. The first menu
    // title must then be entry 5 of table T1 in language 3, restored from the ini.
    Start(Path("missing.csv"));
    EXPECT_EQ(form->windowTitle().toStdString(), "Brennic - " + directory.path().toStdString());
    EXPECT_EQ(form->menuBar()->actions().first()->text().toStdString(),
              common::MessageText(common::MessageTable::T1, 5, 3));
    EXPECT_TRUE(form->AResults->isChecked());
    EXPECT_TRUE(form->CalcBox().isVisible());
}

TEST_F(BrennicTest, BadInputIsRefusedAndChangesNothing) {
    const TCalibration sample = FourTables();
    SaveSample("four.csv", sample);
    // The "abc" in a k column makes the file invalid.
    Write("damaged.csv", "F;20;\n1;1.0;0\n2;abc;1\n");
    Start(Path("four.csv"));
    EXPECT_FALSE(form->LoadCalibration(Path("damaged.csv")));
    EXPECT_TRUE(form->Memo()->toPlainText().startsWith("Invalid file format"));
    EXPECT_EQ(form->Current().Set(), sample.Set());
    // The refused load leaves both the remembered path and the title on four.csv.
    EXPECT_EQ(form->RememberedPath(), Path("four.csv")) << "the view still shows that file's tables";
    EXPECT_EQ(form->windowTitle().toStdString(), "Brennic - " + Path("four.csv"));

    ASSERT_TRUE(form->LoadCalibration(Path("four.csv")));
    form->AChangeModeEnable->trigger();
    struct Case {
        int row;
        int column;
        const char* text;
    };
    // Each case puts one bad text into a single cell, and each must be refused with exactly one
    // message.
    const Case cases[] = {{4, 0, "1..2"}, {4, 1, "wet"}, {2, 0, "9999"}, {3, 1, "-5"}};
    for (const Case& c : cases) {
        const QString before = form->View(0).Cell(c.row, c.column);
        form->View(0).SetCell(c.row, c.column, c.text);
        // The history is cleared after SetCell, so the count covers only this Apply.
        dialogs.ClearHistory();
        form->AApply->trigger();
        EXPECT_EQ(dialogs.Messages().size(), 1u) << c.text;
        EXPECT_EQ(form->Current().Set(), sample.Set()) << c.text;
        // The original text goes back so that the next case starts from a grid holding only
        // accepted values.
        form->View(0).SetCell(c.row, c.column, before);
    }
    dialogs.ClearHistory();
    form->CalcBox().K->setText("k?");
    form->CalcBox().ToMoisture->click();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    // The calculator's message quotes the refused text.
    EXPECT_NE(dialogs.Messages().front().find("k?"), std::string::npos);
}

TEST_F(BrennicTest, CalculatorBothWaysWithAndWithoutTemperature) {
    const TCalibration sample = FourTables();
    SaveSample("four.csv", sample);
    Start(Path("four.csv"));
    TCalcBox& calc = form->CalcBox();
    // The copy gives the expected results from the set's own MoistureAt and KAt.
    TCalibration expected = sample;
    // The form takes 30 as degrees, which the expectation passes as 303 K; "1,6" is read as 1.6.
    calc.Temperature->setText("30");
    calc.K->setText("1,6");
    calc.ToMoisture->click();
    EXPECT_NEAR(calc.W->text().toDouble(), expected.MoistureAt(1, 303, 1.6), 0.001);
    EXPECT_EQ(form->Chart().CalculatorPointCount(), 1);
    // With the temperature off, KAt for table 4 is called with temperature 0.
    calc.UseTemperature->setChecked(false);
    ChooseTable(form->View(0), 4);
    calc.W->setText("9");
    calc.ToK->click();
    EXPECT_NEAR(calc.K->text().toDouble(), expected.KAt(4, 0, 9), 0.00001);
    calc.UseTemperature->setChecked(true);
    // Index 1 chooses method 2, which the copy mirrors with InterpolateTables. The k used is the
    // one the previous ToK left in the field.
    calc.Method->setCurrentIndex(1);
    calc.ToMoisture->click();
    expected.InterpolateTables = true;
    EXPECT_NEAR(calc.W->text().toDouble(), expected.MoistureAt(4, 303, calc.K->text().toDouble()), 0.001);
    EXPECT_EQ(form->Chart().MiddleLine(0)->count(), 15) << "method 2 shows its work table";
}

}  // namespace
}  // namespace zid::brennic

namespace zid::brennic {
namespace {

TEST_F(BrennicTest, DescriptionsGoToTheStoreAndAreMergedFromAFile) {
    const TCalibration sample = FourTables();
    SaveSample("four.csv", sample);
    Start(Path("four.csv"));
    // The memo shows "-" while the set has no description.
    EXPECT_EQ(form->Memo()->toPlainText(), "-");
    struct Case {
        const char* text;
        bool stored;
    };
    // A first line of two characters or less is no description.
    for (const Case& c : {Case{"ok", false}, Case{"Crude oil, sensor 7\nsecond line", true}}) {
        form->Memo()->setPlainText(c.text);
        form->findChild<QPushButton*>("AddToDB")->click();
        const std::string store = Read("TabDescr.ini");
        EXPECT_EQ(store.find(std::to_string(sample.CheckSum()) + "=Crude oil, sensor 7") != std::string::npos,
                  c.stored)
            << store;
    }
    EXPECT_EQ(form->Memo()->toPlainText(), "Crude oil, sensor 7");

    Write("other.ini", "[TableDescription]\n15100=empty\n12=twelve\n");
    dialogs.QueueFile(Path("other.ini"));
    // The file to merge is taken from the queued dialog answer; the memo reports two entries
    // added.
    form->AOpenDBFile->trigger();
    EXPECT_TRUE(form->Memo()->toPlainText().startsWith("2 entries added"));
    EXPECT_NE(Read("TabDescr.ini").find("12=twelve"), std::string::npos);
}

}  // namespace
}  // namespace zid::brennic

namespace zid::brennic {
namespace {

TEST_F(BrennicTest, RenameKeepsTheExtensionAndPicturesTakeTheirFormat) {
    SaveSample("four.csv", FourTables());
    Start(Path("four.csv"));
    QListWidget* list = form->FileList();
    // Row 0 is selected so that Rename acts on it.
    list->setCurrentRow(0);
    struct Case {
        const char* typed;
        const char* expected;  // the list entry afterwards
        bool refused;
    };
    // A typed name keeps the old extension, so "crude.txt" becomes crude.txt.csv. A parent path
    // and an empty name are each refused with one message and leave the entry unchanged.
    const Case cases[] = {{"crude.txt", "crude.txt.csv", false},  // the old extension stays
                          {"../elsewhere", "crude.txt.csv", true},
                          {"", "crude.txt.csv", true}};
    for (const Case& c : cases) {
        dialogs.ClearHistory();
        dialogs.QueueText(c.typed);
        form->ARename->trigger();
        EXPECT_EQ(list->currentItem()->text().toStdString(), c.expected) << c.typed;
        EXPECT_EQ(dialogs.Messages().size(), c.refused ? 1u : 0u) << c.typed;
    }
    // The renamed file exists on disk.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("crude.txt.csv"))));

    struct Picture {
        const char* name;
        const char* magic;
    };
    for (const Picture& picture : {Picture{"chart.png", "\x89PNG"}, Picture{"chart.bmp", "BM"}}) {
        dialogs.QueueFile(Path(picture.name));
        form->ASaveDrawing->trigger();
        // rfind with position 0 finds the signature only at the start, so this is a starts-with
        // check. The bytes written must therefore follow the format named by the extension.
        EXPECT_EQ(Read(picture.name).rfind(picture.magic, 0), 0u) << picture.name;
    }
    // The folder does not exist, so the write fails and exactly one message reports it.
    dialogs.QueueFile(Path("/no/such/folder/panel.png"));
    dialogs.ClearHistory();
    form->ASaveResultsPanel->trigger();
    EXPECT_EQ(dialogs.Messages().size(), 1u) << "a picture that cannot be written is reported";
}

}  // namespace
}  // namespace zid::brennic
