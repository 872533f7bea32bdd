#pragma once
#include <QObject>
#include <functional>
#include <vector>

#include "common/FileListHolder.h"

class QMenu;

namespace zid::common {

/// Mirrors a recent-files list into menus (a main-menu item, a tool button's drop-down): one item
/// per entry captioned "i - path"; a menu is enabled only while the list has entries.
class RecentFilesMenu : public QObject {
public:
    RecentFilesMenu(TFileListHolder& list, std::function<void(const std::string&)> onItemClick,
                    QObject* parent = nullptr);
    void AddMenu(QMenu* menu);
    void Rebuild();

private:
    TFileListHolder& list_;
    std::function<void(const std::string&)> onItemClick_;
    std::vector<QMenu*> menus_;
};

}  // namespace zid::common
