#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TableSamples.h"
#include "common/DescriptMenager.h"
#include "common/StationSettings.h"
#include "meter-sim/GenOneMeter.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/ScriptedDialogs.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"
#include "tables1/TableForm.h"
#include "tables1/TableGrid.h"

namespace zid::tables1 {

/// A directory of its own for one test, removed afterwards.
struct TTempDir {
    std::string path;
    TTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tableform-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TTempDir() { std::filesystem::remove_all(path); }
    std::string File(const std::string& name) const { return path + "/" + name; }
};

/// Decimal comma and ";" between fields, set before any window formats a number.
struct TCommaLocale {
    TCommaLocale() { samples::UseLocale(',', ';'); }
};

/// The editor over a simulated first-generation meter on an in-memory line, in virtual time, with
/// scripted dialogs: the way the station drives it, bound as the main window binds it.
class TableFormFixture : public testing::Test {
protected:
    static constexpr int kAnswerMs = 20;

    explicit TableFormFixture(const metersim::TGenOneOptions& options = {})
        : meter(options),
          line([this](const std::vector<uint8_t>& frame) { return meter.HandleFrame(frame); }),
          comm(line, timers),
          descriptions(dir.File("TabDescr.ini")),
          form(comm, cfg, dialogs, descriptions) {
        cfg.TableDir = dir.path;
        link::TPortSettings port;
        port.PortName = "ttyUSB0";
        port.TimeOut = kAnswerMs;
        comm.SetSettings(port);
        comm.OnTable = [this](int table) { form.TableRead(table); };
        comm.OnAlgorithmBlock = [this] { form.RefreshCalibrations(); };
        comm.OnProgress = [this](int percent) { progress.push_back(percent); };
        comm.RestartCycle();
    }

    /// Simulated time for the line, the protocol object and the meter together.
    void Run(int milliseconds) {
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
            meter.Advance(10);
            timers.Advance(10);
        }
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
    /// Long enough for every table to have been read once (one table per cycle).
    void RunTableRound() { Run(4 * meter1::TZidurivaComm::kCycleSteps * kAnswerMs + 400); }

    /// The set as the meter holds it now.
    TCalibrationSet MeterSet() const {
        std::vector<uint16_t> image(meter1::reg::kRegisterCount);
        for (int i = 0; i < meter1::reg::kRegisterCount; ++i)
            image[static_cast<size_t>(i)] = meter.Register(i);
        TCalibrationSet set;
        for (int n = 1; n <= TCalibrationSet::TableCount; ++n)
            set.LoadTable(n, image);
        set.Recalculate();
        return set;
    }

    template <typename T>
    T* Find(const char* name) {
        T* child = form.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    TTableGrid* Grid() { return Find<TTableGrid>("Tab"); }
    QString Cell(int row, int column) { return Grid()->CellText(row, column); }
    void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
    void ChooseTable(int n) { Click(("RG1Item" + std::to_string(n)).c_str()); }
    void ChooseEditMode() { Click("EditItem"); }

    /// A cell the user has typed into and left (the edit is committed).
    void EnterCell(int row, int column, const QString& text) { Grid()->item(row, column)->setText(text); }
    /// A cell the user is still typing into: the editor is open, nothing committed yet.
    void TypeIntoOpenEditor(int row, int column, const QString& text) {
        TTableGrid* grid = Grid();
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column)));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
    }
    /// Keys typed into a line edit, replacing its text, as the user types them.
    static void TypeKeys(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
    static void MouseOn(QWidget* target, QEvent::Type type) {
        const QPointF at(10, 10);
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    std::vector<std::string> MessagesShown() const { return dialogs.Messages(); }

    TCommaLocale locale;
    TTempDir dir;
    platform::VirtualTimers timers;
    metersim::TGenOneMeter meter;
    testsupport::MemoryLine line;
    meter1::TZidurivaComm comm;
    common::TNdxCfg cfg;
    platform::ScriptedDialogs dialogs;
    common::TDescriptMenager descriptions;
    TTableForm form;
    std::vector<int> progress;
};

}  // namespace zid::tables1
