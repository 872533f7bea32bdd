/*
 * Gives each test a fresh temporary folder, with helpers to write, read and save files in it.
 * Start then builds the context on that folder with the scripted dialogs and shows the form. Tests
 * prepare their files before calling Start, because the form receives its path argument only then.
 * TearDown destroys the form before any fixture member goes.
 */
#pragma once
// The workbench with its windows in a temporary folder, driven as a user drives it, with scripted
// file and message dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../calib/CalibSamples.h"
#include "brennic/main/CalibViewForm.h"
#include "platform/ScriptedDialogs.h"

namespace zid::brennic {

class BrennicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The number locale is set again before every test, so no test depends on another's
        // setting.
        calib::samples::UseLocale('.', ',');
        ASSERT_TRUE(directory.isValid());
    }
    void TearDown() override { form.reset(); }

    // The name is joined to the folder with '/' and is not checked.
    std::string Path(const std::string& name) const { return (directory.path().toStdString() + "/" + name); }
    // The temporary stream overwrites the file and closes it at the end of the statement.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    std::string Read(const std::string& name) const {
        std::ifstream file(Path(name));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    /// The sample calibration of four tables saved as a table file.
    std::string SaveSample(const std::string& name, const calib::TCalibration& calibration) const {
        calibration.SaveToTextFile(Path(name));
        return Path(name);
    }

    void Start(const std::string& argument = {}) {
        // The context is made before the form, which is built from it. Both use the temporary
        // folder for the two folder arguments, and the optional argument is passed through
        // unchanged.
        context = std::make_unique<TBrennicContext>(TBrennicContext{
            dialogs, directory.path().toStdString(), directory.path().toStdString(), argument});
        form = std::make_unique<TCalibViewForm>(*context);
        form->show();
        // Lets the events queued by show run before the test starts driving the form.
        QApplication::processEvents();
    }
    void Close() {
        form->close();
        form.reset();
    }

    QTemporaryDir directory;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<TBrennicContext> context;
    std::unique_ptr<TCalibViewForm> form;
};

}  // namespace zid::brennic
