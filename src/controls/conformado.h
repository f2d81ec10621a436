#pragma once

class QTextEdit;

// Keeps the shaping of the paragraph that holds the edit's caret, and of the long paragraphs
// in view. Qt drops a paragraph's shaping once it is laid out, so every repaint (each caret
// blink, each scroll step) shapes the paragraphs it draws again, which for a paragraph of
// megabytes takes the whole processor. Only those paragraphs keep it, so the memory stays
// that of the few on the screen.
void ConservarConformadoVisible(QTextEdit* edit);
