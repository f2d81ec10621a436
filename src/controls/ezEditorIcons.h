#pragma once

#include <QIcon>
#include <QList>

// The editor's sixteen toolbar and menu pictures, drawn at 16 x 16 (and twice that for
// high-density screens): 0 new, 1 open, 2 save, 3 print, 4 undo, 5 cut, 6 copy, 7 paste,
// 8 bold, 9 italic, 10 underline, 11 align left, 12 centre, 13 align right, 14 bullets,
// 15 font (not used by the window).
QList<QIcon> ezEditorImages();
