#pragma once

class QToolBar;

// The buttons of an action toolbar 44 pixels high: the 32 x 32 picture on top, the caption
// with its access key under it, two clear rows above the bar's lower edge; no focus and no
// hints.
// "XP" buttons are 2 pixels narrower than the platform's default ones.
enum class EstiloBarra { PorDefecto, XP };

// Applies that look to every button the bar holds now. bordeBarra: the rows the bar's own
// lower edge takes (an etched line); captions keep their two clear rows above it.
void PrepararBotonesBarra(QToolBar* barra, EstiloBarra estilo, int bordeBarra = 0);
