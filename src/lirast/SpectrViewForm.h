#pragma once
#include <QMainWindow>
#include <array>
#include <memory>
#include <vector>

#include "common/FileListHolder.h"
#include "common/StationSettings.h"
#include "common/TranslatedTexts.h"
#include "lirast/LirastContext.h"
#include "lirast/LirastSettings.h"
#include "lirast/ResonanceSearch.h"
#include "lirast/ViewerFile.h"

class QComboBox;
class QDoubleSpinBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QSpinBox;
class QSplitter;
class QTreeView;

namespace zid::widgets {
class TGraphForm;
class TSpectrumView;
}  // namespace zid::widgets

namespace zid::lirast {

class TFindResForm;
class TViewerPanel;

/// The viewer's main window: a folder tree and a list of the folder's configuration files on the
/// left; the chosen file's values, spectrum with two pointers and moisture graph on the right.
/// Hosts the result search tool.
class TSpectrViewForm : public QMainWindow {
public:
    explicit TSpectrViewForm(const TLirastContext& context);
    ~TSpectrViewForm() override;

    /// Shows a folder's files, makes it the working folder and the caption.
    void ChooseFolder(const QString& folder);
    /// Clears everything shown and loads the file (a click in the file list).
    void ChooseFile(const QString& path);
    /// "Переименовать...": asks for the file's new name; the extension stays.
    void RenameFile();
    /// Runs the resonance search with the tool's settings on the spectrum shown.
    void Search();
    /// "Калибровочные таблицы...": starts the workbench on the file shown.
    void StartWorkbench();
    void ApplyLanguage(int language);
    /// Writes "Lirast.ini" (also done at close). A failure is shown in a message box.
    void SaveSettings();

    const TViewerFile& File() const { return file_; }
    const TLirastSettings& Settings() const { return settings_; }
    const TResonanceResult& LastSearch() const { return search_; }
    TViewerPanel& Panel() const { return *panel_; }
    TFindResForm& FindResForm() const { return *findRes_; }
    widgets::TSpectrumView& View() const { return *view_; }
    widgets::TGraphForm& Graph() const { return *graph_; }
    QListWidget* FileList() const { return fileList_; }
    QString StatusText(int panel) const;
    QString PointerText(int pointer) const;
    QAction* ShowResTool() const { return showResTool_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    QWidget* BuildBrowser();
    QWidget* BuildSpectrumArea();
    void BuildMenus();
    void BuildStatusBar();
    void ApplySettings();
    void HandleArgument();
    void ClearShown();
    void LoadFile(const QString& path);
    void ShowFileValues();
    void ShowChecksum();
    void ShowPointer(int pointer, int code);
    void SetViewRange();
    void BuildListMenu();
    void StepFolder(int step);
    void ShowFolder(const QString& folder);
    void SaveGraphPicture();
    void SavePicture();
    void SetCaption(const QString& text);
    void ShowError(const std::string& text);

    TLirastContext context_;
    TLirastSettings settings_;
    common::TNdxCfg display_;  ///< the spectrum display's view, pointers and colours
    common::TFileListHolder recentFolders_;
    TViewerFile file_;
    QString filePath_;
    std::vector<uint16_t> image_;
    std::vector<uint16_t> scanGrid_;
    TResonanceResult search_;
    common::TranslatedTexts texts_;
    QSplitter* browserSplit_ = nullptr;
    QSplitter* mainSplit_ = nullptr;
    QSplitter* rightSplit_ = nullptr;
    QSplitter* bottomSplit_ = nullptr;
    QTreeView* folderTree_ = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QComboBox* recentBox_ = nullptr;
    QListWidget* fileList_ = nullptr;
    TViewerPanel* panel_ = nullptr;
    widgets::TSpectrumView* view_ = nullptr;
    widgets::TGraphForm* graph_ = nullptr;
    std::array<QLabel*, 2> pointerLabels_{};
    QLabel* pairLabel_ = nullptr;
    QSpinBox* minView_ = nullptr;
    QSpinBox* maxView_ = nullptr;
    std::array<QLabel*, 7> status_{};
    QAction* showResTool_ = nullptr;
    QAction* showPointers_ = nullptr;
    TFindResForm* findRes_ = nullptr;
    bool shownOnce_ = false;
};

}  // namespace zid::lirast
