// The workbench's folders and files: the command line, the folder tree and file list, loading,
// saving, renaming, pictures and the description store.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeView>

#include "brennic/charts/CalibChart.h"
#include "brennic/charts/ChartKit.h"
#include "brennic/core/BrennicTexts.h"
#include "brennic/main/CalcBox.h"
#include "brennic/main/CalibView.h"
#include "brennic/main/CalibViewForm.h"
#include "brennic/results/ResultsPanel.h"
#include "calib/DescriptionStore.h"
#include "common/NumberText.h"
#include "common/TranslatedTexts.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

namespace zid::brennic {

using calib::TCalibration;

// Runs the action and turns any std::exception it throws into an error dialog titled in the
// current language, so the save, picture and description commands need no try block of their own.
// Exceptions not derived from std::exception pass through.
void TCalibViewForm::Guard(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        context_.Dialogs.ShowError(BrennicText(TBrennicText::Error, cfg_.Language), error.what());
    }
}

// The trimmed, normalized text is written back into the edit before parsing, so the field shows
// exactly the text the number came from.
double TCalibViewForm::ReadNumber(QLineEdit* edit) {
    std::string text = edit->text().trimmed().toStdString();
    common::NormalizeDecimal(text);
    edit->setText(QString::fromStdString(text));
    return platform::StrToFloat(text);
}

void TCalibViewForm::SetCaption(const std::string& path) {
    setWindowTitle(QStringLiteral("Brennic - ") + QString::fromStdString(path));
}

// A folder argument is tested before a file argument. An empty argument, or a path that is
// neither, falls back to the saved work folder.
void TCalibViewForm::StartWith(const std::string& argument) {
    // Denvola passes its table folder, Lirast a file: a folder opens in the list.
    if (!argument.empty() && platform::DirectoryExists(argument)) {
        SelectFolder(QFileInfo(QString::fromStdString(argument)).absoluteFilePath().toStdString());
        return;
    }
    if (!argument.empty() && platform::FileExists(argument)) {
        const QFileInfo info(QString::fromStdString(argument));
        // The folder is selected first because that refills the file list; only then can the
        // file's entry be found and made current.
        SelectFolder(info.absolutePath().toStdString());
        LoadCalibration(info.absoluteFilePath().toStdString());
        const QList<QListWidgetItem*> items = fileList_->findItems(info.fileName(), Qt::MatchExactly);
        if (!items.isEmpty())
            fileList_->setCurrentItem(items.first());
        return;
    }
    SelectFolder(cfg_.WorkDir);
}

// A missing folder only shows an error and leaves WorkDir, the tree and the list as they were.
void TCalibViewForm::SelectFolder(const std::string& folder) {
    if (!platform::DirectoryExists(folder)) {
        context_.Dialogs.ShowError(
            BrennicText(TBrennicText::Error, cfg_.Language),
            QString::fromStdString(BrennicText(TBrennicText::FileMissing, cfg_.Language))
                .arg(QString::fromStdString(folder))
                .toStdString());
        return;
    }
    cfg_.WorkDir = folder;
    const QModelIndex index = folders_->index(QString::fromStdString(folder));
    // Without a valid tree index the tree selection is left alone, but the list and caption still
    // follow the folder.
    if (index.isValid()) {
        folderTree_->setCurrentIndex(index);
        folderTree_->scrollTo(index);
    }
    FillFileList();
    SetCaption(folder);
}

void TCalibViewForm::FillFileList() {
    fileList_->clear();
    const QDir folder(QString::fromStdString(cfg_.WorkDir));
    const QStringList names =
        folder.entryList({"*.csv", "*.cfg", "*.CSV", "*.CFG"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    fileList_->addItems(names);
    // Renaming is switched off because the refilled list has no picked item.
    ARename->setEnabled(false);
}

void TCalibViewForm::FileClicked(const QString& name) {
    // Edit mode is switched off and the folder is added to the recent list whether or not the load
    // succeeded.
    LoadCalibration(platform::JoinPath(cfg_.WorkDir, name.toStdString()));
    SetEditMode(false);
    recentFolders_.AddFile(cfg_.WorkDir);
}

// Loads into the active view's calibration by the lower-cased extension, so "T.CSV" takes the text
// loader; any other extension leaves loaded false. On success the view and calc box take the
// transfer mode, table 1 is selected, path_ becomes this file and everything is redrawn. On
// failure path_ keeps the previous file.
bool TCalibViewForm::LoadCalibration(const std::string& path) {
    const int l = cfg_.Language;
    TCalibView& view = ActiveView();
    TCalibration& calibration = Current();
    SetCaption(path);
    memo_->clear();
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    bool loaded = false;
    std::string why;
    try {
        if (suffix == "csv")
            loaded = calibration.LoadFromTextFile(path, l);
        else if (suffix == "cfg")
            loaded = calibration.LoadFromConfigFile(path, l);
        why = calibration.LoadMessage();
    } catch (const std::exception& error) {
        why = error.what();
    }
    if (!loaded) {
        // The calibration keeps what it held and the view goes on showing it, under the name of
        // the file it came from.
        memo_->setPlainText(common::T1(216, l) +
                            (why.empty() ? QString() : "\n" + QString::fromStdString(why)));
        // The caption set at the start goes back to the previous file, or to the work folder if no
        // file has been loaded yet.
        SetCaption(path_.empty() ? cfg_.WorkDir : path_);
        chartTabs_->setCurrentIndex(0);
        return false;
    }
    view.SetTransferMode(calibration.IsTransfer(), l);
    calcBox_->SetTransferMode(calibration.IsTransfer());
    view.SelectTable(1);
    path_ = path;
    RefreshSummary();
    DrawAll(ActiveViewIndex());
    chartTabs_->setCurrentIndex(0);
    return true;
}

// The list is refilled so that a file saved into the work folder appears. Errors from the dialog
// or the save reach Guard.
void TCalibViewForm::SaveAs() {
    Guard([&] {
        const auto file = context_.Dialogs.SaveFile(BrennicText(TBrennicText::SaveAs, cfg_.Language),
                                                    cfg_.WorkDir, "Calibration tables (*.csv)", "csv");
        if (!file)
            return;
        Current().SaveToTextFile(*file);
        FillFileList();
    });
}

void TCalibViewForm::RenameFile() {
    QListWidgetItem* item = fileList_->currentItem();
    if (!item)
        return;
    const int l = cfg_.Language;
    const QFileInfo old(QString::fromStdString(platform::JoinPath(cfg_.WorkDir, item->text().toStdString())));
    const auto answer =
        context_.Dialogs.InputText(common::T1(242, l).toStdString(), common::T1(243, l).toStdString(),
                                   old.completeBaseName().toStdString());
    if (!answer)
        return;
    // Renaming "t1.csv" with the answer "t2.CSV" gives base "t2" and name "t2.csv", because the
    // suffix match ignores case. The answer "t2.txt" gives "t2.txt.csv".
    QString base = QString::fromStdString(platform::Trim(*answer));
    // The old extension stays, whatever the user typed after a dot.
    if (base.endsWith("." + old.suffix(), Qt::CaseInsensitive))
        base.chop(old.suffix().size() + 1);
    const QString name = old.suffix().isEmpty() ? base : base + "." + old.suffix();
    const QString target = old.absoluteDir().filePath(name);
    // An empty base, one containing a slash, "." or ".." is refused, and so is a name that already
    // exists, so no file is overwritten. A failed rename shows the same error.
    const bool valid = !base.isEmpty() && !base.contains('/') && base != "." && base != "..";
    if (!valid || QFileInfo::exists(target) || !QFile::rename(old.absoluteFilePath(), target)) {
        context_.Dialogs.ShowError(BrennicText(TBrennicText::Error, l),
                                   BrennicText(TBrennicText::RenameFailed, l));
        return;
    }
    // Only the item's text changes; the list is not re-sorted until it is next refilled.
    item->setText(name);
}

// The dialog title comes from the action's text and PNG is the default type. Errors in writing the
// picture reach Guard.
void TCalibViewForm::SaveDrawing() {
    Guard([&] {
        const auto file = context_.Dialogs.SaveFile(ASaveDrawing->text().toStdString(), cfg_.WorkDir,
                                                    "PNG (*.png);;BMP (*.bmp)", "png");
        if (file)
            charts::SavePicture(chart_, *file);
    });
}

void TCalibViewForm::SaveResultsPanelPicture() {
    Guard([&] {
        const auto file = context_.Dialogs.SaveFile(ASaveResultsPanel->text().toStdString(), cfg_.WorkDir,
                                                    "PNG (*.png);;BMP (*.bmp)", "png");
        if (file)
            charts::SavePicture(results_, *file);
    });
}

// Stores the trimmed first memo line as the description keyed by the low 16 bits of the checksum
// field.
void TCalibViewForm::AddDescription() {
    Guard([&] {
        bool ok = false;
        const uint checksum = checksum_->text().toUInt(&ok);
        const QString line = memo_->toPlainText().section('\n', 0, 0).trimmed();
        // Nothing is stored when the field is not an unsigned number, when its low 16 bits are
        // zero (65536 gives 0), or when the line has two characters or fewer.
        if (!ok || (checksum & 0xFFFF) == 0 || line.size() <= 2)
            return;
        calib::SetTableDescription(store_, static_cast<uint16_t>(checksum), line.toStdString());
        RefreshSummary();
    });
}

void TCalibViewForm::MergeDescriptionFile() {
    Guard([&] {
        const auto file = context_.Dialogs.OpenFile(AOpenDBFile->text().toStdString(), cfg_.WorkDir,
                                                    "Descriptions (*.ini);;CSV (*.csv)");
        if (!file)
            return;
        // The translated message's two placeholders take the count of merged descriptions and the
        // file path.
        const int count = calib::MergeDescriptions(store_, *file);
        memo_->setPlainText(
            QString::fromStdString(BrennicText(TBrennicText::DescriptionsAdded, cfg_.Language))
                .arg(count)
                .arg(QString::fromStdString(*file)));
    });
}

}  // namespace zid::brennic
