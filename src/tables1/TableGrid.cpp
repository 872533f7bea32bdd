/*
 * Grid of text cells holding one table, with columns for k and moisture, sized so every row shows
 * without scrolling. Writes through SetCellText are marked by programWrites_, so only typing,
 * committed editors and pastes reach OnUserEdit. A context menu copies the first selected range
 * into a buffer shared by all grids, pastes it at the selection's top-left cell, and turns cell
 * editing on or off. The owner can refuse left-button presses through OnPress and flush an open
 * editor with CommitOpenEdit.
 */
#include "tables1/TableGrid.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

namespace zid::tables1 {
namespace {

constexpr int kRowHeight = 20;
constexpr int kRowNumberWidth = 26;
constexpr int kColumnWidth = 86;

// Editing starts on any key press on a selected cell, as well as on a double click or a click on
// an already selected cell.
constexpr auto kEditTriggers = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;

}  // namespace

// A function-local static: one buffer for every grid in the process, so cells copied in one grid
// can be pasted into another. It holds columns, each a list of row texts.
TTableGrid::CopyBufferType& TTableGrid::CopyBuffer() {
    static CopyBufferType buffer;
    return buffer;
}

TTableGrid::TTableGrid(QWidget* parent) : QTableWidget(kRows, kColumns, parent) {
    setObjectName("Tab");
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);

    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setFixedWidth(kRowNumberWidth);
    rows->setDefaultAlignment(Qt::AlignCenter);
    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setDefaultSectionSize(kColumnWidth);
    columns->setHighlightSections(false);
    rows->setHighlightSections(false);

    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(row, column, item);
        }
    }
    FitSize();

    // itemChanged fires for every text change. Writes through SetCellText are filtered out by
    // programWrites_, so OnUserEdit hears only of the user's changes.
    connect(this, &QTableWidget::itemChanged, this, [this] {
        if (!programWrites_ && OnUserEdit)
            OnUserEdit();
    });
    BuildMenu();
    SetCellEditing(true);
}

// Both columns take the width of the wider caption plus 16 px, never less than 86: a caption 100
// px wide gives columns of 116.
void TTableGrid::SetHeaders(const QString& kCaption, const QString& moistureCaption) {
    setHorizontalHeaderLabels({kCaption, moistureCaption});
    const QFontMetrics metrics(horizontalHeader()->font());
    constexpr int kPadding = 16;
    int width = kColumnWidth;
    for (const QString& caption : {kCaption, moistureCaption})
        width = std::max(width, metrics.horizontalAdvance(caption) + kPadding);
    horizontalHeader()->setDefaultSectionSize(width);
    for (int column = 0; column < kColumns; ++column)
        setColumnWidth(column, width);
    FitSize();
}

void TTableGrid::FitSize() {
    // Every row shows without scrolling: the grid is as large as its cells.
    const int frame = 2 * frameWidth();
    setFixedSize(kRowNumberWidth + kColumns * horizontalHeader()->defaultSectionSize() + frame,
                 horizontalHeader()->sizeHint().height() + kRows * kRowHeight + frame);
}

void TTableGrid::BuildMenu() {
    popup_ = new QMenu(this);
    popup_->setObjectName("PopupGrid");
    QAction* copy = popup_->addAction(QString());
    copy->setObjectName("CopyItem");
    menuTexts_.Add(copy, common::SuiteText::Copy);
    QAction* paste = popup_->addAction(QString());
    paste->setObjectName("PasteItem");
    menuTexts_.Add(paste, common::SuiteText::Paste);
    popup_->addSeparator();
    editValuesItem_ = popup_->addAction(QString());
    editValuesItem_->setObjectName("EditValuesItem");
    editValuesItem_->setCheckable(true);
    menuTexts_.Add(editValuesItem_, common::SuiteText::EditValues);
    editTableItem_ = popup_->addAction(QString());
    editTableItem_->setObjectName("EditTableItem");
    menuTexts_.Add(editTableItem_, common::SuiteText::EditTable);
    editTableItem_->setCheckable(true);
    menuTexts_.Apply(0);

    connect(copy, &QAction::triggered, this, [this] { CopySelection(); });
    connect(paste, &QAction::triggered, this, [this] { PasteBuffer(); });
    connect(editValuesItem_, &QAction::triggered, this, [this] { SetCellEditing(true); });
    connect(editTableItem_, &QAction::triggered, this, [this] { SetCellEditing(false); });
    // The check marks are set each time the menu opens, so they always follow cellEditing_,
    // however it was last set.
    connect(popup_, &QMenu::aboutToShow, this, [this] {
        editValuesItem_->setChecked(cellEditing_);
        editTableItem_->setChecked(!cellEditing_);
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TTableGrid::ShowMenu);
}

void TTableGrid::ShowMenu(const QPoint& position) {
    popup_->popup(viewport()->mapToGlobal(position));
}

QTableWidgetItem* TTableGrid::ItemAt(int row, int column) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, column, cell);
    }
    return cell;
}

void TTableGrid::SetCellText(int row, int column, const QString& text) {
    // The flag is raised only around this one setText, so the change it causes is not reported as
    // a user edit.
    programWrites_ = true;
    ItemAt(row, column)->setText(text);
    programWrites_ = false;
}

QString TTableGrid::CellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

// Always kRows texts in row order, empty cells included, so row positions are kept.
std::vector<std::string> TTableGrid::ColumnTexts(int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < kRows; ++row)
        texts.push_back(CellText(row, column).toStdString());
    return texts;
}

// Does nothing unless an editor is open. commitData writes the editor's text into the item outside
// SetCellText, so the change is reported as a user edit; the editor is then closed.
void TTableGrid::CommitOpenEdit() {
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TTableGrid::CopySelection() {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return;
    // Only the first selected range is copied. Rows 2..4 of columns 0..1 give two columns of three
    // texts.
    const QTableWidgetSelectionRange& range = ranges.front();
    CopyBufferType& buffer = CopyBuffer();
    buffer.clear();
    for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
        std::vector<QString> texts;
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            texts.push_back(CellText(row, column));
        buffer.push_back(std::move(texts));
    }
}

void TTableGrid::PasteBuffer() {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return;
    // Pasting starts at the top-left cell of the first range and is clipped at the grid's edges:
    // three rows pasted at row kRows-2 write only two.
    const int top = ranges.front().topRow();
    const int left = ranges.front().leftColumn();
    const CopyBufferType& buffer = CopyBuffer();
    const int columns = std::min(static_cast<int>(buffer.size()), kColumns - left);
    for (int c = 0; c < columns; ++c) {
        const std::vector<QString>& texts = buffer[static_cast<size_t>(c)];
        const int rows = std::min(static_cast<int>(texts.size()), kRows - top);
        for (int r = 0; r < rows; ++r)
            ItemAt(top + r, left + c)->setText(texts[static_cast<size_t>(r)]);  // a user edit
    }
}

void TTableGrid::SetCellEditing(bool on) {
    cellEditing_ = on;
    setEditTriggers(on ? kEditTriggers : QAbstractItemView::NoEditTriggers);
    // Turning editing off commits an open editor first, so text already typed is kept.
    if (!on)
        CommitOpenEdit();
}

bool TTableGrid::viewportEvent(QEvent* event) {
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    // A left press or double click that OnPress refuses is swallowed before the view can select a
    // cell or start editing. Other buttons always pass.
    if (press && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OnPress && !OnPress())
        return true;
    return QTableWidget::viewportEvent(event);
}

}  // namespace zid::tables1
