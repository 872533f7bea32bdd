#pragma once
#include <QWidget>
#include <functional>

#include "common/TranslatedTexts.h"
#include "lirast/MinimumFinderSettings.h"
#include "lirast/ResultTexts.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zid::lirast {

/// The result search tool: the minimum-search settings, the search button and the five result
/// fields. A tool window on top of the viewer; closing it only hides it.
class TFindResForm : public QWidget {
public:
    explicit TFindResForm(QWidget* parent = nullptr);

    /// The controls take the settings (when the main window is shown).
    void ShowSettings(const TMinimumFinderSettings& settings);
    /// The settings as the controls hold them now.
    TMinimumFinderSettings ControlSettings() const;
    void ShowResults(const TResultTexts& texts);
    TResultTexts Results() const;
    void ApplyLanguage(int language);

    QSpinBox* WidthEdit() const { return width_; }
    QSpinBox* DepthEdit() const { return depth_; }
    QSpinBox* UnHorzEdit() const { return unHorz_; }
    QComboBox* MethodBox() const { return method_; }
    QPushButton* SearchButton() const { return search_; }

    /// "Поиск" was pressed.
    std::function<void()> OnSearch;
    /// The window was closed by the user.
    std::function<void()> OnClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QSpinBox* width_;
    QSpinBox* depth_;
    QSpinBox* unHorz_;
    QComboBox* method_;
    QPushButton* search_;
    QLineEdit* depthField_;
    QLineEdit* nhField_;
    QLineEdit* resonanceField_;
    QLineEdit* bandField_;
    QLineEdit* qualityField_;
    common::TranslatedTexts texts_;
};

}  // namespace zid::lirast
