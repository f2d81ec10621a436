#pragma once

class QTextEdit;

// Keeps the shaping of the paragraph that holds the edit's caret. Qt drops a paragraph's
// shaping once it is laid out, so every repaint of the caret (each blink) shapes the whole
// paragraph again, which for a paragraph of megabytes takes the whole processor. Only the
// caret's paragraph keeps it, so the memory stays that of one paragraph.
void keepCaretParagraphShaped(QTextEdit* edit);
