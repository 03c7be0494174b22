#include "platform/richedit/WrapLayout.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

namespace platform {

WrapLayout::WrapLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document), m_option(document->defaultTextOption()) {}

bool WrapLayout::holdsLongRun(const QTextBlock& block) {
    if (block.length() <= LongRun)
        return false;
    // A run's length of text at a time, from the last place to break found:
    // a text without such a run is read about twice, one with it not much
    // further than the run's start.
    const QString text = block.text();
    for (qsizetype from = 0; text.size() - from > LongRun;) {
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.mid(from, LongRun + 1));
        breaks.toEnd();
        const qsizetype last = breaks.toPreviousBoundary();
        if (last <= 0)
            return true;
        from += last;
    }
    return false;
}

template <typename LayOut> void WrapLayout::layOutAs(const QTextBlock& block, LayOut layOut) const {
    QTextDocument* doc = document();
    const QTextOption now = doc->defaultTextOption();
    QTextOption wanted = m_option;
    if (wanted.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere && holdsLongRun(block))
        wanted.setWrapMode(QTextOption::WrapAnywhere);
    if (wanted.wrapMode() == now.wrapMode()) {
        layOut();
        return;
    }
    const QScopedValueRollback<bool> passing(m_passing, true);
    doc->setDefaultTextOption(wanted);
    layOut();
    doc->setDefaultTextOption(now);
}

QRectF WrapLayout::blockBoundingRect(const QTextBlock& block) const {
    if (block.isValid() && block.layout()->lineCount() == 0)
        layOutAs(block, [&] { ensureBlockLayout(block); });
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void WrapLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    if (m_passing)
        return;
    m_option = document()->defaultTextOption();
    const auto changed = [&] {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    };
    // A change inside one paragraph lays that paragraph out again at once;
    // other changes leave the laying out for later.
    const QTextBlock block = document()->findBlock(from);
    if (block == document()->findBlock(qMax(0, from + charsRemoved + charsAdded - 1)))
        layOutAs(block, changed);
    else
        changed();
}

} // namespace platform
