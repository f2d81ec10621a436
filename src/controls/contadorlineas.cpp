#include "controls/contadorlineas.h"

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

ContadorLineas::ContadorLineas(QTextDocument* doc, QObject* parent) : QObject(parent), m_doc(doc)
{
    connect(doc, &QTextDocument::contentsChange, this, [this](int position, int, int) {
        if (position < m_position)
            m_block = -1;
    });
}

int ContadorLineas::lineasEncima(const QTextBlock& block)
{
    const qreal width = m_doc->pageSize().width();
    QTextBlock b = m_doc->findBlockByNumber(m_block);
    if (!b.isValid() || width != m_width) {
        b = m_doc->begin();
        m_lines = 0;
        m_width = width;
    }
    const int target = block.blockNumber();
    for (; b.isValid() && b.blockNumber() < target; b = b.next())
        m_lines += shownLines(b);
    for (; b.isValid() && b.blockNumber() > target;) {
        b = b.previous();
        m_lines -= shownLines(b);
    }
    m_block = target;
    m_position = block.position();
    return m_lines;
}
