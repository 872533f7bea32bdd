// The table editor's own work: table files, pending edits, the grid's copy and paste, the
// calculator and the texts.
#include <QAction>
#include <QChart>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <fstream>
#include <optional>
#include <sstream>

#include "TableFormFixture.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "tables1/TableCalculator.h"
#include "tables1/TableChart.h"
#include "tables1/TableFile.h"

namespace zid::tables1 {
namespace {

// Binary mode keeps the bytes as written, so CR LF ends can be compared.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the text byte for byte, for contents the table writer would never produce; the temporary
// stream flushes and closes at the end of the statement.
void WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// The editor in edit mode with a known set loaded from a table file (tables at 0, 20, 40 and
/// 60 °C; table n has k = 1.025 + 0.01 n + 0.05 (row − 1) and moisture 1.5 (row − 1) %).
struct LoadedSetFixture : TableFormFixture {
    TCalibrationSet loaded = samples::FourTemperatures();

    // Loads the set through the form's own open button, then clears the dialog history so each
    // test sees only its own dialogs and messages.
    void SetUp() override {
        form.show();
        ChooseEditMode();
        WriteTableFile(dir.File("four.csv"), loaded);
        // QueueFile supplies the path that the next file dialog answers with.
        dialogs.QueueFile(dir.File("four.csv"));
        Click("OpenFileBtn");
        ASSERT_EQ(form.Set(), loaded);
        dialogs.ClearHistory();
    }
};

TEST_F(TableFormFixture, SavesAndLoadsTableFilesThroughTheDialogs) {
    RunTableRound();
    form.Open();
    ChooseEditMode();
    // Typed and not yet applied: a new temperature and a moisture still in its editor.
    TypeKeys(Find<QLineEdit>("TempEdit"), "21");
    // The value is left in the open editor; saving must take it, together with the temperature
    // still being typed.
    TypeIntoOpenEditor(1, 1, "3,33");
    dialogs.QueueFile(dir.File("set.csv"));
    Click("SaveFileBtn");

    ASSERT_EQ(dialogs.History().size(), 1u);
    EXPECT_EQ(dialogs.History()[0].kind, "save");
    EXPECT_EQ(dialogs.History()[0].text, dir.path);  // opened in the table directory
    TCalibrationSet saved;
    ASSERT_TRUE(ReadTableFile(dir.File("set.csv"), saved, 0).Ok());
    EXPECT_EQ(saved, form.Set());
    // The typed 21 °C is stored as 21 + 273 = 294, and 3,33 % as 333.
    EXPECT_EQ(saved.Table(1).Temperature, 294);
    EXPECT_EQ(saved.Table(1).Moisture[1], 333);
    // The file starts with the header in the comma and semicolon locale, ended by CR LF.
    EXPECT_EQ(ReadWholeFile(dir.File("set.csv")).substr(0, 8), "F;294;\r\n");
    EXPECT_EQ(form.CurrentTable(), 1);

    // Loading another file replaces the set and shows it from table 1.
    const std::string otherDir = dir.File("other");
    std::filesystem::create_directory(otherDir);
    const TCalibrationSet other = samples::FourTemperatures();
    WriteTableFile(otherDir + "/other.csv", other);
    // Table 3 is chosen first to show that loading goes back to table 1.
    ChooseTable(3);
    dialogs.QueueFile(otherDir + "/other.csv");
    Click("OpenFileBtn");
    EXPECT_EQ(form.Set(), other);
    EXPECT_EQ(form.windowTitle(), "File: other.csv");
    EXPECT_EQ(form.CurrentTable(), 1);
    EXPECT_TRUE(Find<QRadioButton>("RG1Item1")->isChecked());
    EXPECT_EQ(Cell(0, 0).toStdString(), other.Table(1).KText(1));
    EXPECT_EQ(Find<QPlainTextEdit>("TableMemo")->toPlainText().split('\n').value(0).toStdString(),
              other.CheckSumLine(0));
    // Series 4 of the chart follows the loaded table 4 at once.
    EXPECT_EQ(Find<TTableChart>("Chart1")->Point(4, 0).x(), other.Table(4).RowK(1));
    // The directory of the opened file becomes the table directory for later dialogs.
    EXPECT_EQ(cfg.TableDir, otherDir);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(TableFormFixture, BadTableFilesAreReportedAndChangeNothing) {
    const TCalibrationTable fileTable = samples::RisingTable(280);
    std::string goodBlock;  // "F;280;" and rows 1..15
    {
        TCalibrationSet one;
        one.SetTable(1, fileTable);
        const std::string text = TableFileText(one);
        size_t end = 0;
        // Steps over 16 CR LF ends, the header and 15 rows, to cut out exactly the first block.
        for (int line = 0; line < 16; ++line)
            end = text.find("\r\n", end) + 2;
        goodBlock = text.substr(0, end);
    }
    // Rows 1..14 with k 1,5 and moisture 3, for building files that break only at row 15 or in one
    // field.
    std::string rowsTo14;
    for (int row = 1; row <= 14; ++row)
        rowsTo14 += std::to_string(row) + ";1,5;3\r\n";
    struct Case {
        const char* name;
        std::optional<std::string> content;  ///< none: the file does not exist
        std::string message;                 ///< the start of the box's text
    };
    // A bad block anywhere leaves the whole set as it was, and the box names table and row.
    const Case cases[] = {
        {"numbering.csv", goodBlock + "F;290;\r\n" + rowsTo14 + "16;1,5;3\r\n",
         "table 2, row 15: Table format error. String numbering error."},
        {"prefix.csv", goodBlock + "X;290;\r\n", "table 2, header: Table format error. Missing prefix."},
        {"number.csv", "F;280;\r\n1;abc;0\r\n", "table 1, row 1: 'abc' is not a number"},
        {"range.csv", "F;290;\r\n1;1,5;-3\r\n" + rowsTo14.substr(rowsTo14.find('\n') + 1) + "15;1,5;3\r\n",
         "table 1, row 1: W, %: -3"},
        {"missing.csv", std::nullopt, ""},
    };
    form.show();
    ChooseEditMode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCalibrationSet before;  // every case starts from an empty set
        form.ApplyLanguage(0);
        dialogs.ClearHistory();
        // Each case first loads an empty set from a good file, so the set and the title are known
        // before the bad load.
        WriteTableFile(dir.File("empty.csv"), before);
        dialogs.QueueFile(dir.File("empty.csv"));
        Click("OpenFileBtn");
        ASSERT_EQ(form.Set(), before);

        if (c.content)
            WriteWholeFile(dir.File(c.name), *c.content);
        dialogs.ClearHistory();
        dialogs.QueueFile(dir.File(c.name));
        Click("OpenFileBtn");
        const std::vector<std::string> shown = dialogs.Messages();
        ASSERT_EQ(shown.size(), 1u);
        // Only the start of the box is compared; the missing file's empty start accepts any text
        // but still needs exactly one message.
        EXPECT_EQ(shown[0].substr(0, c.message.size()), c.message);
        EXPECT_EQ(form.Set().Table(1), before.Table(1));
        EXPECT_EQ(form.Set().Table(2), before.Table(2));
        EXPECT_EQ(Cell(0, 0).toStdString(), form.Set().Table(1).KText(1));
        // The title names the refused file although its tables were not taken.
        EXPECT_EQ(form.windowTitle(), QString("File: ") + c.name);
    }
}

TEST_F(TableFormFixture, MissingTableDirectoryBecomesTheCurrentDirectory) {
    form.show();
    ChooseEditMode();
    // A table directory that does not exist: the dialog opens in the current directory, and the
    // config is rewritten to it.
    cfg.TableDir = dir.File("gone");
    Click("OpenFileBtn");  // the user cancels
    ASSERT_EQ(dialogs.History().size(), 1u);
    EXPECT_EQ(dialogs.History()[0].text, platform::CurrentDirectory());
    EXPECT_EQ(cfg.TableDir, platform::CurrentDirectory());
}

TEST_F(LoadedSetFixture, CopyAndPasteAreCutOffAtTheGridsEdge) {
    TTableGrid* grid = Grid();
    const auto original = [&](int row, int column) { return grid->CellText(row, column); };
    const QString k1 = original(0, 0), k2 = original(1, 0), w1 = original(0, 1), w2 = original(1, 1);
    const QString k13 = original(12, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 1), true);  // rows 1..3, both columns
    Find<QAction>("CopyItem")->trigger();

    grid->clearSelection();
    // Three copied rows at row 14 leave room for two; the grid's 15 rows cut off the third.
    grid->setRangeSelected(QTableWidgetSelectionRange(13, 0, 13, 0), true);  // row 14
    Find<QAction>("PasteItem")->trigger();
    EXPECT_EQ(grid->CellText(13, 0), k1);
    EXPECT_EQ(grid->CellText(14, 0), k2);
    EXPECT_EQ(grid->CellText(13, 1), w1);
    EXPECT_EQ(grid->CellText(14, 1), w2);
    EXPECT_EQ(grid->CellText(12, 0), k13);  // nothing above the target

    // Pasted at the moisture column, only the first copied column fits.
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(5, 1, 5, 1), true);
    const QString k6 = original(5, 0);
    Find<QAction>("PasteItem")->trigger();
    // Pasting starts at the selected cell, so the k values land in the moisture column.
    EXPECT_EQ(grid->CellText(5, 1), k1);
    EXPECT_EQ(grid->CellText(6, 1), k2);
    // The k column beside the target keeps its value.
    EXPECT_EQ(grid->CellText(5, 0), k6);

    // The buffer belongs to every grid of the program.
    TTableGrid another;
    another.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
    another.PasteBuffer();
    // The fresh grid gets the copied row 3 moisture at row 3.
    EXPECT_EQ(another.CellText(2, 1), original(2, 1));

    // Pasting is typing: the next change of table takes it.
    ChooseTable(2);
    // Row 14's k code now equals row 1's, because pasted text is applied like typed text.
    EXPECT_EQ(form.Set().Table(1).Coefficient[13], loaded.Table(1).Coefficient[0]);
}

TEST_F(LoadedSetFixture, PopupMenuSwitchesBetweenEditingCellsAndSelecting) {
    TTableGrid* grid = Grid();
    QMenu* menu = grid->PopupMenu();
    auto* editValues = Find<QAction>("EditValuesItem");
    auto* editTable = Find<QAction>("EditTableItem");
    // Check marks are compared after aboutToShow, when the menu sets them from the grid's edit
    // triggers.
    emit menu->aboutToShow();
    EXPECT_TRUE(editValues->isChecked());
    EXPECT_FALSE(editTable->isChecked());

    editTable->trigger();
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    emit menu->aboutToShow();
    EXPECT_FALSE(editValues->isChecked());
    EXPECT_TRUE(editTable->isChecked());

    editValues->trigger();
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(LoadedSetFixture, ClicksOnGridAndChartApplyTheEdit) {
    auto* chart = Find<TTableChart>("Chart1");
    EnterCell(1, 1, "2");
    // A press on the grid's viewport applies the typed value: 2 % is stored as 200.
    MouseOn(Grid()->viewport(), QEvent::MouseButtonPress);
    EXPECT_EQ(form.Set().Table(1).Moisture[1], 200);
    EXPECT_EQ(chart->Point(1, 1).y(), 2.0);  // the chart follows at once

    EnterCell(0, 1, "0.5");
    // A chart press applies too and rewrites the grid in the locale's format, 0.5 becoming 0,50.
    MouseOn(chart->viewport(), QEvent::MouseButtonPress);
    EXPECT_EQ(form.Set().Table(1).Moisture[0], 50);
    EXPECT_EQ(Cell(0, 1), "0,50");  // a chart click also redraws the grid
    EXPECT_EQ(Cell(1, 1), "2,00");
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(LoadedSetFixture, ChangingTheTableAppliesAPendingEdit) {
    // 12,34 % is stored as 1234 once another table is chosen, while the grid shows table 2's row
    // 5.
    TypeIntoOpenEditor(4, 1, "12,34");
    ChooseTable(2);
    EXPECT_EQ(form.Set().Table(1).Moisture[4], 1234);
    EXPECT_EQ(Cell(4, 1).toStdString(), loaded.Table(2).MoistureText(5));

    // -7 °C is stored as -7 + 273 = 266.
    TypeKeys(Find<QLineEdit>("TempEdit"), "-7");
    ChooseTable(3);
    EXPECT_EQ(form.Set().Table(2).Temperature, 266);
    ChooseTable(1);
    EXPECT_EQ(Cell(4, 1), "12,34");
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(LoadedSetFixture, ReopeningAsksBeforeAnUnwrittenSetIsThrownAway) {
    EnterCell(1, 1, "2");
    MouseOn(Grid()->viewport(), QEvent::MouseButtonPress);
    ASSERT_EQ(form.Set().Table(1).Moisture[1], 200);
    form.hide();  // Esc

    // Answering No keeps the edited set.
    dialogs.QueueAnswer(platform::MessageAnswer::No);
    form.Open();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0],
              "The tables were edited and not written to the meter. Discard the changes?");
    EXPECT_EQ(form.Set().Table(1).Moisture[1], 200);

    form.hide();
    dialogs.ClearHistory();
    dialogs.QueueAnswer(platform::MessageAnswer::Yes);
    form.Open();
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(form.Set(), loaded);  // the meter's tables, as a reopened window always shows

    form.hide();
    dialogs.ClearHistory();
    form.Open();  // nothing left to lose: no question
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(LoadedSetFixture, CalculatorConvertsInTheCurrentTableOrAtATemperature) {
    auto* memo = Find<QPlainTextEdit>("TableMemo");
    auto* calculator = Find<TTableCalculator>("CalcBox");
    auto* stack = qobject_cast<QStackedWidget*>(calculator->parentWidget());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentWidget(), memo);
    // A double click switches the stack between the memo and the calculator, either way.
    MouseOn(memo->viewport(), QEvent::MouseButtonDblClick);
    EXPECT_EQ(stack->currentWidget(), calculator);

    auto* editK = Find<QLineEdit>("EditK");
    auto* editW = Find<QLineEdit>("EditW");
    auto* editT = Find<QLineEdit>("EditT");
    EXPECT_EQ(editK->text(), "1,0000");
    EXPECT_FALSE(editT->isEnabled());
    editK->setText("1.1");
    Click("BtnKW");
    EXPECT_EQ(editK->text(), "1,1");   // the user's point becomes the locale's comma
    EXPECT_EQ(editW->text(), "1,95");  // table 1: k 1.035 + 0.05 per row, 1.5 % per row

    // With the temperature enabled, only k to moisture works; the moisture-to-k button is
    // disabled.
    Click("CheckT");
    EXPECT_TRUE(editT->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("BtnWK")->isEnabled());
    struct Case {
        const char* celsius;
        const char* moisture;
    };
    // Table 1 at 0 °C gives 1.95 for k 1.1, and -10 °C gives the same. At 80 °C, table 4 at 60 °C
    // gives (1.1 − 1.065) / 0.05 × 1.5 = 1.05. At 30 °C the result is halfway between table 2's
    // 1.65 and table 3's 1.35, which is 1.50.
    for (const Case& c : {Case{"-10", "1,95"}, Case{"80", "1,05"}, Case{"30", "1,50"}}) {
        editT->setText(c.celsius);
        Click("BtnKW");
        EXPECT_EQ(editW->text(), c.moisture) << c.celsius << " °C";
    }

    Click("CheckT");
    ChooseTable(2);
    // 3 % is two rows above row 1 at 1.5 % per row, so k = 1.045 + 2 × 0.05.
    editW->setText("3");
    Click("BtnWK");
    EXPECT_EQ(editK->text(), "1,1450");  // table 2: k 1.045 + 0.05 per row

    editK->setText("x");
    Click("BtnKW");
    // A bad number is reported in a message box, not thrown.
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"'x' is not a valid floating point value"});

    MouseOn(calculator, QEvent::MouseButtonDblClick);
    EXPECT_EQ(stack->currentWidget(), memo);
}

TEST_F(TableFormFixture, TextsFollowTheLanguage) {
    auto text = [this](const char* name) { return Find<QAbstractButton>(name)->text(); };
    auto* chart = Find<TTableChart>("Chart1");
    form.ApplyLanguage(0);
    EXPECT_EQ(form.windowTitle(), "Calibration tables");
    EXPECT_EQ(text("SaveBtn"), "Write calibration to device");
    EXPECT_EQ(text("SaveFileBtn"), "Save calibration to file");
    EXPECT_EQ(text("OpenFileBtn"), "Load calibration from file");
    EXPECT_EQ(text("AccBtn"), "Select...");
    EXPECT_EQ(text("AddBtn"), "Add...");
    EXPECT_EQ(text("DelBtn"), "Delete...");
    EXPECT_EQ(text("RG1Item4"), "Fourth table");
    EXPECT_EQ(text("ReadItem"), "Read table from device");
    EXPECT_EQ(Find<QGroupBox>("ModGroup")->title(), "Mode of operation");
    EXPECT_EQ(Find<QGroupBox>("RG1")->title(), "Select table");
    EXPECT_EQ(Find<QGroupBox>("GroupBox1")->title(), "Select calibration");
    EXPECT_EQ(Find<QLabel>("TempLabel")->text(), "Temperature, °C");
    EXPECT_EQ(Grid()->horizontalHeaderItem(0)->text(), "K, 1");
    EXPECT_EQ(Grid()->horizontalHeaderItem(1)->text(), "Moisture, %");
    EXPECT_EQ(Grid()->toolTip(), "Click graph for redraw");
    EXPECT_EQ(Find<QPlainTextEdit>("TableMemo")->toolTip(), "Double click for switch to calc");
    EXPECT_EQ(Find<QGroupBox>("CalcBox")->toolTip(), "Double click for switch to description");
    EXPECT_EQ(chart->chart()->title(), "Moisture vs. deceleration rate");
    EXPECT_EQ(Find<QAction>("CopyItem")->text(), "Copy");
    EXPECT_EQ(Find<QAction>("EditTableItem")->text(), "Edit table");

    // Only the label's start is fixed; its value part is not compared.
    EXPECT_TRUE(Find<QLabel>("CorrLbl")->text().startsWith("Correction="));

    form.ApplyLanguage(1);
    EXPECT_TRUE(Find<QLabel>("CorrLbl")->text().startsWith("Коррекция="));
    EXPECT_EQ(chart->chart()->title(), "Зависимость влажности от коэффициента замедления");
    // The menu's Russian stays as the station always had it.
    EXPECT_EQ(Find<QAction>("PasteItem")->text(), "Вставить");
    EXPECT_EQ(Find<QAction>("EditValuesItem")->text(), "Править значения");
    EXPECT_EQ(Grid()->toolTip(), "Щёлкните график для перерисовки");
    EXPECT_EQ(Find<QPlainTextEdit>("TableMemo")->toolTip(),
              "Двойной щелчек чтобы переключиться на калькулятор");
    // Waiting appends a note to the title and rewrites the memo, which must begin with
    // CheckSumLine(1).
    form.StartWaiting();
    EXPECT_TRUE(form.windowTitle().endsWith(" (Ожидание данных...)"));
    EXPECT_TRUE(Find<QPlainTextEdit>("TableMemo")
                    ->toPlainText()
                    .startsWith(QString::fromStdString(form.Set().CheckSumLine(1))));

    // Languages 2 and 3 are only checked to give every listed control some text.
    for (int language : {2, 3}) {
        form.ApplyLanguage(language);
        for (const char* name : {"SaveBtn", "SaveFileBtn", "OpenFileBtn", "AccBtn", "RG1Item1", "EditItem"})
            EXPECT_FALSE(text(name).isEmpty()) << name << " in language " << language;
    }
}

}  // namespace
}  // namespace zid::tables1
