#pragma once
// The icons of the toolbar buttons (by button key) and of the tree nodes,
// drawn by the program.
#include <QIcon>
#include <string>

namespace tq::gui {

QIcon ToolIcon(const std::string& key);

}  // namespace tq::gui
