#include "controls/linecounter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {

int shownLines(const QTextBlock& block)
{
    return std::max(1, block.layout() ? block.layout()->lineCount() : 1);
}

} // namespace

LineCounter::LineCounter(QTextDocument* doc, QObject* parent) : QObject(parent), doc_(doc)
{
    connect(doc, &QTextDocument::contentsChange, this, [this](int position, int, int) {
        if (position < position_)
            block_ = -1;
    });
}

int LineCounter::linesAbove(const QTextBlock& block)
{
    const qreal width = doc_->pageSize().width();
    QTextBlock b = doc_->findBlockByNumber(block_);
    if (!b.isValid() || width != width_) {
        b = doc_->begin();
        lines_ = 0;
        width_ = width;
    }
    const int target = block.blockNumber();
    for (; b.isValid() && b.blockNumber() < target; b = b.next())
        lines_ += shownLines(b);
    for (; b.isValid() && b.blockNumber() > target;) {
        b = b.previous();
        lines_ -= shownLines(b);
    }
    block_ = target;
    position_ = block.position();
    return lines_;
}
