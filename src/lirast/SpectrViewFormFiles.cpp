// The viewer's main window: browsing, loading a file, the pointers, the search and the workbench.
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

#include "calib/Calibration.h"
#include "common/DescriptMenager.h"
#include "common/MessageTables.h"
#include "lirast/FindResForm.h"
#include "lirast/ResultTexts.h"
#include "lirast/SpectrViewForm.h"
#include "lirast/ViewerFields.h"
#include "lirast/ViewerPanel.h"
#include "lirast/ViewerSpectrum.h"
#include "meter2/RegisterMap.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/ProgramStarter.h"
#include "platform/Version.h"
#include "widgets/GraphForm.h"
#include "widgets/SpectrumView.h"

namespace zid::lirast {

namespace {

// Program name given to the program starter, which looks for it in the program folder.
const char* const kWorkbench = "Brennic";

QString T1(int entry, int language) {
    return QString::fromStdString(common::MessageText(common::MessageTable::T1, entry, language));
}

/// Construction lines in the display's coordinates: frequency codes of 0.1 MHz.
std::vector<widgets::TSpectrumSeries> DisplaySeries(const TConstructionLines& lines) {
    // Each construction-line kind becomes one series in its style's colour and point marks, and
    // kinds without points are left out. Frequencies become display codes: 123.4 MHz becomes 1234.
    std::vector<widgets::TSpectrumSeries> series;
    for (int k = 0; k < kLineSeriesCount; ++k) {
        const auto kind = static_cast<LineSeries>(k);
        const TLineStyle& style = LineStyleOf(kind);
        widgets::TSpectrumSeries line{QColor::fromRgb(style.Colour), style.PointMarks, {}};
        for (const TLinePoint& point : lines[kind])
            line.Points.emplace_back(point.Frequency * 10, point.Level);
        if (!line.Points.empty())
            series.push_back(std::move(line));
    }
    return series;
}

}  // namespace

void TSpectrViewForm::HandleArgument() {
    // Three cases. An existing file opens its folder and then the file itself. Any other non-empty
    // argument is treated as a folder. No argument falls back to the saved working folder, or to
    // the program folder when none is saved.
    const std::string& argument = context_.Argument;
    if (!argument.empty() && platform::FileExists(argument)) {
        // A relative argument is resolved against the current directory and cleaned, so
        // "data/../x.cfg" becomes x.cfg in the current directory.
        const QString path =
            QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(argument)));
        ChooseFolder(QFileInfo(path).absolutePath());
        ChooseFile(path);
        return;
    }
    if (!argument.empty()) {
        ChooseFolder(QString::fromStdString(argument));
        return;
    }
    ChooseFolder(QString::fromStdString(settings_.WorkDir.empty() ? context_.ProgramDir : settings_.WorkDir));
}

void TSpectrViewForm::ChooseFolder(const QString& folder) {
    ShowFolder(folder);
    // ShowFolder has just set settings_.WorkDir, so the folder recorded is the one now shown.
    recentFolders_.AddFile(settings_.WorkDir);
}

void TSpectrViewForm::ShowFolder(const QString& folder) {
    settings_.WorkDir = folder.toStdString();
    display_.WorkDir = settings_.WorkDir;
    {
        // Blocked so clearing and refilling the list does not fire currentTextChanged and load a
        // file.
        const QSignalBlocker block(fileList_);
        fileList_->clear();
        const QDir dir(folder);
        // Only *.cfg files are listed, sorted by name without regard to case.
        fileList_->addItems(dir.entryList({"*.cfg"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    }
    SetCaption(folder);
    // The tree is synced only when the model has an index for the folder; otherwise it stays as it
    // was.
    const QModelIndex index = folders_->index(folder);
    if (index.isValid())
        folderTree_->setCurrentIndex(index);
}

void TSpectrViewForm::ClearShown() {
    // Everything shown is reset, search results included, so nothing from the previous file
    // remains if the next file cannot be read.
    file_ = TViewerFile{};
    panel_->Clear();
    for (QLabel* panel : status_)
        panel->clear();
    image_.clear();
    scanGrid_.clear();
    view_->SetSpectrum({});
    view_->SetPoints({});
    view_->SetMeterRegisters({});
    view_->SetExtraSeries({});
    graph_->ShowPoints({});
    findRes_->ShowResults({});
    search_ = {};
}

void TSpectrViewForm::ChooseFile(const QString& path) {
    ClearShown();
    // Records the working folder in the history when a file is picked.
    recentFolders_.AddFile(settings_.WorkDir);
    LoadFile(path);
}

void TSpectrViewForm::LoadFile(const QString& path) {
    // Stored even for a missing path, because StartWorkbench and RenameFile compare against it.
    filePath_ = path;
    if (!QFileInfo::exists(path)) {
        // A missing file disables the workbench and leaves the cleared view.
        panel_->WorkbenchButton()->setEnabled(false);
        view_->Redraw();
        return;
    }
    panel_->WorkbenchButton()->setEnabled(true);
    QString caption = path;
    try {
        // A read failure resets file_ and is reported, and the checks below then choose the
        // caption suffix.
        file_ = ReadViewerFile(platform::IniFile(path.toStdString()));
    } catch (const platform::FileError& error) {
        file_ = {};
        ShowError(error.what());
    }
    const int language = settings_.Language;
    if (file_.Version == TViewerFile::Format::Invalid)
        caption += " - " + T1(216, language);
    else if (file_.Spectrum.empty())
        caption += " - " + T1(235, language);
    SetCaption(caption);
    if (file_.Version != TViewerFile::Format::Invalid)
        ShowFileValues();
    // A version 2 sweep runs in kHz steps: drawn point by point, not in 0.1 MHz slots.
    const bool points = file_.Version == TViewerFile::Format::Version2;
    // Any version other than 2 is drawn as a slot image; version 2 is drawn as points and its
    // image stays empty.
    image_ = points ? std::vector<uint16_t>() : DisplayImage(file_.Spectrum);
    view_->SetPoints(points ? DisplayPoints(file_.Spectrum) : std::vector<widgets::TSpectrumPoint>());
    const TScanGrid grid = ScanGridOf(file_);
    // The view reads the scan start and step from a register array of 27 entries, all zero except
    // entry 24 (start code) and entry 26 (step code).
    scanGrid_.assign(27, 0);
    scanGrid_[24] = static_cast<uint16_t>(grid.StartCode);
    scanGrid_[26] = static_cast<uint16_t>(grid.StepCode);
    view_->SetSpectrum(image_);
    view_->SetMeterRegisters(scanGrid_);
    graph_->ShowPoints(file_.Graph);
    view_->Redraw();
    // Both pointer labels are refreshed for the new spectrum at the pointers' unchanged positions.
    for (int pointer : {1, 2})
        ShowPointer(pointer, pointer == 1 ? display_.VisKoord1 : display_.VisKoord2);
    // A message from the reader is shown only after everything has been drawn.
    if (!file_.Error.empty())
        ShowError(file_.Error);
}

void TSpectrViewForm::ShowFileValues() {
    const common::TDescriptMenager descriptions(platform::JoinPath(context_.SettingsDir, "TabDescr.ini"));
    // Version 1 uses the first-generation formatter. Every other version reaching here uses the
    // second-generation one, which looks up table descriptions by checksum in TabDescr.ini.
    const TViewerFields fields = file_.Version == TViewerFile::Format::Version1
                                     ? FirstGenerationFields(file_, settings_.Language)
                                     : SecondGenerationFields(file_, settings_.Language, [&](uint16_t crc) {
                                           return descriptions.TableDescription(crc);
                                       });
    panel_->Show(fields);
    // Fills all seven status panels, and ShowChecksum then overwrites panel 6.
    for (size_t k = 0; k < status_.size(); ++k)
        status_[k]->setText(QString::fromStdString(fields.StatusPanels[k]));
    ShowChecksum();
}

/// Status panel 6: the checksum of the file's active table set and its description.
void TSpectrViewForm::ShowChecksum() {
    std::optional<uint16_t> checksum;
    // Version 2 takes the checksum from the register the active table points to, and an index at
    // or above kPrecisionFlag gives none. Other versions load the calibration from the file and
    // take its checksum.
    if (file_.Version == TViewerFile::Format::Version2) {
        const int checksumRegister = meter2::reg::TableChecksum(file_.Registers[meter2::reg::ActiveTable]);
        if (checksumRegister < kPrecisionFlag)
            checksum = file_.Registers[static_cast<size_t>(checksumRegister)];
    } else {
        calib::TCalibration calibration;
        try {
            if (calibration.LoadFromConfigFile(filePath_.toStdString(), settings_.Language))
                checksum = calibration.CheckSum();
        } catch (const platform::FileError&) {
            // Already reported when the file itself was read.
        }
    }
    // With no checksum, panel 6 is left empty.
    if (!checksum) {
        status_[6]->clear();
        return;
    }
    const common::TDescriptMenager descriptions(platform::JoinPath(context_.SettingsDir, "TabDescr.ini"));
    // Message 112, "=", the checksum, then its description in brackets.
    status_[6]->setText(QString::fromStdString(
        common::MessageText(common::MessageTable::T1, 112, settings_.Language) + "=" +
        std::to_string(*checksum) + " (" + descriptions.TableDescription(*checksum) + ")"));
}

void TSpectrViewForm::ShowPointer(int pointer, int code) {
    // Codes are 0.1 MHz: code 4567 is 456.7 MHz.
    const double mhz = code / 10.0;
    const std::string text = common::MessageText(common::MessageTable::T1, 31, settings_.Language) + " " +
                             std::to_string(pointer) + ": " + PointerFrequencyText(mhz) + "  " +
                             PointerValuesText(file_.Spectrum, mhz);
    pointerLabels_[static_cast<size_t>(pointer - 1)]->setText(QString::fromStdString(text));
    // The pair text appears only while both pointers are visible.
    if (display_.Visir1 && display_.Visir2)
        pairLabel_->setText(QString::fromStdString(
            PointerPairText(display_.VisKoord1 / 10.0, display_.VisKoord2 / 10.0, settings_.Language)));
    else
        pairLabel_->clear();
}

void TSpectrViewForm::Search() {
    // The tool's current settings are copied into settings_ so they are written at close.
    settings_.MinimumFinder = findRes_->ControlSettings();
    TResonanceResult result = FindResonance(SearchCurveOf(file_.Spectrum), settings_.MinimumFinder);
    if (!result.Searched)
        return;  // fewer than five points: nothing to search
    findRes_->ShowResults(ResultTexts(result));
    // The construction lines are drawn over the spectrum as extra series.
    view_->SetExtraSeries(DisplaySeries(result.Lines));
    view_->Redraw();
    // Stored last, so LastSearch only ever reports a search that actually ran.
    search_ = std::move(result);
}

void TSpectrViewForm::StartWorkbench() {
    // With no file chosen nothing starts; a failed start shows the starter's error text.
    if (filePath_.isEmpty())
        return;
    if (!context_.Programs.StartProgram(context_.ProgramDir, kWorkbench, {filePath_.toStdString()}))
        ShowError(std::string(kWorkbench) + ": " + context_.Programs.Error());
}

void TSpectrViewForm::SavePicture() {
    view_->SaveGraphAsPicture();
}

void TSpectrViewForm::SetCaption(const QString& text) {
    // The caption is the program name, the suite version and the given text.
    setWindowTitle(QString("Lirast %1 - ").arg(platform::SuiteVersion()) + text);
}

void TSpectrViewForm::ShowError(const std::string& text) {
    context_.Dialogs.ShowError("Lirast", text);
}

}  // namespace zid::lirast
