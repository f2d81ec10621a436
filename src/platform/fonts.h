#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The folder holding the Tahoma look-alikes. fontconfig does not know it.
QString bundledFontFolder();

// Registers the Tahoma look-alikes found in the folder with the running application (they
// are optional: missing files are skipped), and has "MS Sans Serif" drawn with a scalable
// face (msSansSerifStandIns) at every scale. Returns the families now available, "MS Sans
// Serif" among them when a scalable face draws it. Needs a QGuiApplication.
QStringList registerBundledFonts(const QString& folder = bundledFontFolder());
// The scalable faces that draw "MS Sans Serif", first found first.
QStringList msSansSerifStandIns();
// Has "MS Sans Serif" drawn with them (needs a QGuiApplication); true when the face now
// resolves to a scalable font.
bool drawMsSansSerifScalable();

// The installed font families, each once. A family found in several foundries is listed by
// the font database once per foundry, as "Family [foundry]"; here it is just "Family".
QStringList fontFamilies();
// "Family [foundry]" -> "Family"; other names as they are.
QString familyName(const QString& listed);

} // namespace platform
