// The viewer's main window: the file list's pop-up menu, folder history and the graph's picture.
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>

#include "common/MessageTables.h"
#include "lirast/SpectrViewForm.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "widgets/GraphForm.h"

namespace zid::lirast {

namespace {

// Shown both when the typed name is rejected and when the file system refuses the rename.
const char* const kRenameFailed = "Ошибка переименования файла.";

/// The typed name with the old file's extension in place of its own; empty for a name that
/// would leave the folder or has no base.
QString RenamedFileName(const QString& typed, const QString& oldName) {
    // Example: typing "new.txt" over "a.cfg" gives "new.cfg". ".hidden" keeps its leading dot
    // because dot > 0 fails, which gives ".hidden.cfg". Any name containing '/' gives an empty
    // result.
    const QString name = typed.trimmed();
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return {};
    const int dot = name.lastIndexOf('.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString suffix = QFileInfo(oldName).suffix();
    return suffix.isEmpty() ? base : base + "." + suffix;
}

}  // namespace

void TSpectrViewForm::BuildListMenu() {
    // CustomContextMenu makes the list emit customContextMenuRequested with the click point, which
    // is handled below.
    fileList_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(fileList_);
    QAction* refresh = menu->addAction(QString::fromUtf8("Обновить"), this,
                                       [this] { ShowFolder(QString::fromStdString(settings_.WorkDir)); });
    refresh->setObjectName("RefreshList");
    QAction* rename = menu->addAction(QString(), this, [this] { RenameFile(); });
    rename->setObjectName("RenameFile");
    texts_.Add(rename, 242, "...");
    connect(fileList_, &QWidget::customContextMenuRequested, this, [this, menu, rename](const QPoint& at) {
        // Rename is enabled only when the click hits an item and a current item exists, since
        // RenameFile acts on the current item rather than the clicked one.
        rename->setEnabled(fileList_->itemAt(at) != nullptr && fileList_->currentItem() != nullptr);
        menu->popup(fileList_->viewport()->mapToGlobal(at));
    });
}

void TSpectrViewForm::RenameFile() {
    QListWidgetItem* item = fileList_->currentItem();
    if (!item)
        return;
    const QString oldName = item->text();
    const std::string title = common::MessageText(common::MessageTable::T1, 242, settings_.Language);
    const std::string prompt = common::MessageText(common::MessageTable::T1, 243, settings_.Language);
    // The old name is offered as the default; an empty optional means the dialog was cancelled.
    const auto typed = context_.Dialogs.InputText(title, prompt, oldName.toStdString());
    if (!typed)
        return;
    const QString newName = RenamedFileName(QString::fromStdString(*typed), oldName);
    const QDir folder(QString::fromStdString(settings_.WorkDir));
    if (newName.isEmpty() || !QFile::rename(folder.filePath(oldName), folder.filePath(newName))) {
        ShowError(kRenameFailed);
        return;
    }
    // Without the blocker, changing the current item's text would fire currentTextChanged and
    // reload the file under its new name.
    const QSignalBlocker block(fileList_);
    item->setText(newName);
    // The loaded file's path follows the rename, so the workbench is started on the renamed file.
    if (filePath_ == folder.filePath(oldName))
        filePath_ = folder.filePath(newName);
}

void TSpectrViewForm::StepFolder(int step) {
    // An empty folder from Back or Forward means there is no step to take. ShowFolder, unlike
    // ChooseFolder, does not add the folder to the history again.
    const std::string& folder = step < 0 ? recentFolders_.Back() : recentFolders_.Forward();
    if (!folder.empty())
        ShowFolder(QString::fromStdString(folder));
}

void TSpectrViewForm::SaveGraphPicture() {
    const auto path = context_.Dialogs.SaveFile("Сохранить график как картинку...", settings_.WorkDir,
                                                "PNG (*.png);;BMP (*.bmp)", "png");
    if (!path)
        return;
    // grab() renders the graph widget, and save picks the image format from the file's extension.
    if (!graph_->grab().save(QString::fromStdString(*path)))
        ShowError("Cannot write " + *path);
}

}  // namespace zid::lirast
