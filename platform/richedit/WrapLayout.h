#pragma once
// The text box's document layout: the plain-text layout, except that a
// paragraph holding a run with no place to break a line in it longer than
// any line can be (LongRun characters) is broken anywhere.
//
// Word wrapping looks for the end of a line's first word before it breaks a
// word too long for the line, so each line of such a run costs the rest of
// the run: a run of n characters costs n squared (a million held a core for
// half a minute). Broken anywhere, a paragraph costs its length. The run
// itself is broken where word wrapping would break it; only the paragraph's
// other words may be broken inside too.
//
// The wrap mode is the document's, read by the layout for every paragraph it
// lays out; so, around the laying out of such a paragraph, the document's
// mode is breaking anywhere, and the layout does not take that passing
// change for a change of the document.

#include <QPlainTextDocumentLayout>
#include <QTextOption>

class QTextBlock;

namespace platform {

class WrapLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    // Longer runs are broken anywhere.
    static constexpr int LongRun = 4096;

    explicit WrapLayout(QTextDocument* document);

    // Lays the paragraph out first when it is not (ensureBlockLayout does
    // not know this layout's rule: use this).
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // Whether the paragraph holds a run longer than LongRun.
    static bool holdsLongRun(const QTextBlock& block);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Runs `layOut` with the document's wrap mode the one `block` is laid
    // out with.
    template <typename LayOut> void layOutAs(const QTextBlock& block, LayOut layOut) const;

    // The option the view gave the document.
    QTextOption m_option;
    // While the document's option is this layout's own passing change.
    mutable bool m_passing = false;
};

} // namespace platform
