/*
 * Keeps one or more menus in step with a recent-files list. The constructor takes over the list's
 * OnChanged handler, so any change rebuilds every menu added through AddMenu. Each item's click
 * looks the path up again by the index in its caption.
 */
#include "common/RecentFilesMenu.h"

#include <QAction>
#include <QMenu>

namespace zid::common {

RecentFilesMenu::RecentFilesMenu(TFileListHolder& list, std::function<void(const std::string&)> onItemClick,
                                 QObject* parent)
    : QObject(parent), list_(list), onItemClick_(std::move(onItemClick)) {
    // Assignment replaces whatever handler the list had before.
    list_.OnChanged = [this] { Rebuild(); };
}

void RecentFilesMenu::AddMenu(QMenu* menu) {
    menus_.push_back(menu);
    Rebuild();
}

void RecentFilesMenu::Rebuild() {
    for (QMenu* menu : menus_) {
        // Clearing drops the old items, and with them their connections.
        menu->clear();
        const auto& files = list_.Files();
        for (size_t i = 0; i < files.size(); ++i) {
            QAction* item =
                menu->addAction(QString::fromStdString(TFileListHolder::MenuCaption(i, files[i])));
            // The caption carries the index; the handler reads the entry back from the list.
            connect(item, &QAction::triggered, this, [this, caption = item->text()] {
                const int index = TFileListHolder::IndexOfCaption(caption.toStdString());
                // The index is checked again because the list may have changed since the caption
                // was built.
                if (index >= 0 && index < static_cast<int>(list_.Files().size()) && onItemClick_)
                    onItemClick_(list_.Files()[index]);
            });
        }
        menu->setEnabled(!files.empty());
        if (QAction* owner = menu->menuAction())
            owner->setEnabled(!files.empty());
    }
}

}  // namespace zid::common
