#pragma once
#include <QWidget>
#include <array>

#include "common/TranslatedTexts.h"
#include "lirast/ViewerFields.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zid::lirast {

/// The viewer's value fields above the spectrum: measurement result, averaged parameters, the
/// resonance, minimum and maximum groups, scan range, algorithm grid, the two current-output
/// pages and the workbench button.
class TViewerPanel : public QWidget {
public:
    explicit TViewerPanel(QWidget* parent = nullptr);

    void Show(const TViewerFields& fields);
    void Clear() { Show({}); }
    void ApplyLanguage(int language);

    QPushButton* WorkbenchButton() const { return workbench_; }
    /// A field by its name in TViewerFields ("Moisture", "ResonanceF", "ScanStep", ...).
    QString FieldText(const QString& name) const;
    QString AlgorithmValue(int row) const;
    QString CurrentOutputText(int page, const QString& name) const;
    QTableWidget* CollectionGrid() const { return collection_; }

private:
    QLineEdit* AddField(const QString& name);
    QWidget* Group(int titleEntry, const std::vector<QString>& fields);
    QWidget* AlgorithmGrid();
    QWidget* CurrentOutputPages();

    std::vector<std::pair<QString, QLineEdit*>> fields_;
    QTableWidget* grid_ = nullptr;
    QTableWidget* collection_ = nullptr;
    QPushButton* workbench_ = nullptr;
    common::TranslatedTexts texts_;
};

}  // namespace zid::lirast
