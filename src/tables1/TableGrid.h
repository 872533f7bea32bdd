#pragma once
#include <QString>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "common/TranslatedTexts.h"

class QAction;
class QMenu;

namespace zid::tables1 {

/// The table editor's grid `Tab`: rows 1..15 of one calibration table, k in column 0 and the
/// moisture in column 1 (the row numbers are the vertical header). Its pop-up menu copies a
/// selected rectangle into a buffer that every grid of the program shares and pastes it back,
/// and switches between editing cells and selecting rectangles.
class TTableGrid : public QTableWidget {
public:
    static constexpr int kRows = 15;
    static constexpr int kColumns = 2;
    static constexpr int kKColumn = 0;
    static constexpr int kMoistureColumn = 1;

    /// Cell texts column by column: [column][row] of the rectangle last copied.
    using CopyBufferType = std::vector<std::vector<QString>>;
    static CopyBufferType& CopyBuffer();

    explicit TTableGrid(QWidget* parent = nullptr);

    /// Column captions; the columns widen when a language's caption needs more room.
    void SetHeaders(const QString& kCaption, const QString& moistureCaption);
    /// The pop-up menu's captions.
    void ApplyLanguage(int language) { menuTexts_.Apply(language); }
    void SetCellText(int row, int column, const QString& text);
    QString CellText(int row, int column) const;
    /// The 15 texts of a column, as ApplyTable takes them.
    std::vector<std::string> ColumnTexts(int column) const;

    /// Ends an edit still open in a cell and keeps its text, as if the user had pressed Enter.
    void CommitOpenEdit();

    void CopySelection();
    /// Writes the copy buffer from the selection's top-left cell on, cut off at the last row and
    /// column.
    void PasteBuffer();
    void SetCellEditing(bool on);
    bool CellEditing() const { return cellEditing_; }

    QMenu* PopupMenu() const { return popup_; }

    /// A mouse button went down in a cell area, before the grid acts on it; the handler returns
    /// false to swallow the press (it has shown a box about the edit).
    std::function<bool()> OnPress;
    /// The user changed a cell's text (typing or pasting), not the program.
    std::function<void()> OnUserEdit;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void BuildMenu();
    void ShowMenu(const QPoint& position);
    QTableWidgetItem* ItemAt(int row, int column);
    void FitSize();

    QMenu* popup_ = nullptr;
    common::TranslatedTexts menuTexts_;
    QAction* editValuesItem_ = nullptr;
    QAction* editTableItem_ = nullptr;
    bool cellEditing_ = true;
    bool programWrites_ = false;  ///< cell texts set by the program are no user edit
};

}  // namespace zid::tables1
