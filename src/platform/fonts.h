#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The folder holding the Tahoma and MS Sans Serif look-alikes. fontconfig does not know it.
QString bundledFontFolder();

// Registers the look-alike fonts found in the folder with the running application (they are
// optional: missing files are skipped). Returns the families now available. Needs a
// QGuiApplication.
QStringList registerBundledFonts(const QString& folder = bundledFontFolder());

} // namespace platform
