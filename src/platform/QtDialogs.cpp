/*
 * Implements Dialogs with Qt's modal dialogs, each parented to DialogOwner(). The interface's
 * enums are mapped to QMessageBox icons and buttons. Every chooser turns a cancel into
 * std::nullopt, so callers never handle Qt types.
 */
#include "platform/QtDialogs.h"

#include "platform/DialogOwner.h"
#include "platform/WindowsColour.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace zid::platform {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The returns after each switch cover values outside the enum's named cases.
QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Confirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return QMessageBox::Ok;
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

}  // namespace

// Runs at construction, so it has happened before any dialog of this object asks DialogOwner() for
// a parent.
QtDialogs::QtDialogs() {
    TrackDialogOwner();
}

MessageAnswer QtDialogs::Message(const std::string& title, const std::string& text, MessageKind kind,
                                 MessageButtons buttons) {
    QMessageBox box(IconOf(kind), Q(title), Q(text), ButtonsOf(buttons), DialogOwner());
    // exec blocks in a nested event loop until the box closes. Cancel and any unlisted result are
    // reported as Cancel.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        default:
            return MessageAnswer::Cancel;
    }
}

std::optional<std::string> QtDialogs::OpenFile(const std::string& title, const std::string& directory,
                                               const std::string& filter) {
    // Qt returns an empty path when the user cancels, and that becomes nullopt.
    const QString path = QFileDialog::getOpenFileName(DialogOwner(), Q(title), Q(directory), Q(filter));
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtDialogs::SaveFile(const std::string& title, const std::string& directory,
                                               const std::string& filter, const std::string& defaultSuffix) {
    // A dialog object is used because the default suffix can only be set on an instance. With
    // suffix "csv", a typed name "data" comes back as "data.csv".
    QFileDialog dialog(DialogOwner(), Q(title), Q(directory), Q(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(Q(defaultSuffix));
    // The emptiness check comes before front(), which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<uint32_t> QtDialogs::ChooseColour(uint32_t initial) {
    // Qt returns an invalid colour when the dialog was cancelled.
    const QColor chosen = QColorDialog::getColor(FromWindowsColour(initial), DialogOwner());
    if (!chosen.isValid())
        return std::nullopt;
    return ToWindowsColour(chosen);
}

std::optional<std::string> QtDialogs::InputText(const std::string& title, const std::string& prompt,
                                                const std::string& initial) {
    // The accepted flag tells an OK with empty text apart from a cancel; both return an empty
    // string.
    bool accepted = false;
    const QString text =
        QInputDialog::getText(DialogOwner(), Q(title), Q(prompt), QLineEdit::Normal, Q(initial), &accepted);
    if (!accepted)
        return std::nullopt;
    return text.toStdString();
}

}  // namespace zid::platform
