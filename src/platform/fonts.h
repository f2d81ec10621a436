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

// The installed font families, each once. A family found in several foundries is listed by
// the font database once per foundry, as "Family [foundry]"; here it is just "Family".
QStringList fontFamilies();
// "Family [foundry]" -> "Family"; other names as they are.
QString familyName(const QString& listed);

} // namespace platform
