// The toolbar's icons: the desktop's icon theme where it has them, drawn ones where not.
#pragma once

#include <QIcon>
#include <QString>
#include <string_view>

namespace zq::qt {

/// Without a desktop the platform names no icon theme (and may not look in the system's icon
/// folders); the theme the system's own default inherits (Adwaita on Debian) is then used,
/// when it is installed.
void UseSystemIconTheme();

/// The theme's icon of a freedesktop name ("document-new"); where the theme lacks it, the
/// style's icon for the same action, and failing that a drawn badge with the label's first
/// letter. Never null.
QIcon ToolBarIcon(std::string_view iconName, const QString& label);

}  // namespace zq::qt
