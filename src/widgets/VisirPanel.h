#pragma once
#include <QWidget>
#include <array>

#include "common/TranslatedTexts.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace zid::widgets {

class TSpectrumView;

/// The strip under the spectrum box: the view bounds (`MinView` on the left, `MaxView` on the
/// right, in MHz, arrows only) and, between them, each shown pointer's read-outs (`VisPan1`,
/// `VisPan2`: frequency `VisKrd`, values `VisOrd`) with its left/right arrows (`LRVis1`, `LRVis2`),
/// which move the pointer one frequency code per click.
class TVisirPanel : public QWidget {
    Q_OBJECT
public:
    explicit TVisirPanel(TSpectrumView& view, QWidget* parent = nullptr);

    void ApplyLanguage(int language);

    QSpinBox* MinView() const { return minView_; }
    QSpinBox* MaxView() const { return maxView_; }
    QWidget* VisPan(int pointer) const { return Pointer(pointer).Panel; }
    QLineEdit* VisKrd(int pointer) const { return Pointer(pointer).Frequency; }
    QLineEdit* VisOrd(int pointer) const { return Pointer(pointer).Values; }
    /// The up-down's arrows: -1 left (lower code), +1 right.
    QToolButton* LRVis(int pointer, int direction) const;

private:
    struct TPointerWidgets {
        QWidget* Panel = nullptr;
        QLabel* Swatch = nullptr;
        QLabel* Caption = nullptr;
        QLineEdit* Frequency = nullptr;
        QLineEdit* Values = nullptr;
        QToolButton* Left = nullptr;
        QToolButton* Right = nullptr;
    };

    QSpinBox* NewViewSpin(int lowest, int highest, const char* hint);
    void BuildPointer(int pointer);
    void Step(int pointer, int direction);
    void ShowRange(int minMHz, int maxMHz);
    void ShowPointer(int pointer, int code, const QString& frequency, const QString& values);
    void ShowColours();
    const TPointerWidgets& Pointer(int pointer) const { return pointers_[pointer == 2 ? 1 : 0]; }

    TSpectrumView& view_;
    QSpinBox* minView_;
    QSpinBox* maxView_;
    std::array<QLabel*, 2> mhzLabels_{};
    std::array<TPointerWidgets, 2> pointers_;
    common::TranslatedTexts texts_;
};

}  // namespace zid::widgets
