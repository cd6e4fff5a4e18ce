/*
 * Tooltip events on a plain text box's viewport are filtered to show a tip per line. The filter is
 * parented to the text box and maps the mouse point to a text block through a cursor. That block's
 * index is then looked up in the tip list, which is held by reference and read afresh at each
 * hover.
 */
#include "LineToolTips.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

class LineToolTipFilter final : public QObject {
public:
    LineToolTipFilter(QPlainTextEdit& text, const std::vector<std::string>& tips)
        : QObject(&text), text_(text), tips_(tips)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QTextCursor cursor = text_.cursorForPosition(help->pos());
        // Below the last line the cursor still names the last line: only a point within the
        // height of the line found counts.
        const QRect lineBox = text_.cursorRect(cursor);
        const bool onLine = lineBox.top() <= help->pos().y() && help->pos().y() <= lineBox.bottom();
        const auto line = static_cast<std::size_t>(cursor.blockNumber());
        // A block past the list's end, or an empty tip, hides any tooltip still showing from
        // another line.
        if (onLine && line < tips_.size() && !tips_[line].empty())
            QToolTip::showText(help->globalPos(), QString::fromStdString(tips_[line]),
                               text_.viewport());
        else
            QToolTip::hideText();
        // Tooltip events are always consumed, so Qt shows no tooltip of its own over the text.
        return true;
    }

private:
    QPlainTextEdit& text_;
    const std::vector<std::string>& tips_;
};

} // namespace

void ShowLineToolTips(QPlainTextEdit& text, const std::vector<std::string>& tips)
{
    text.viewport()->installEventFilter(new LineToolTipFilter(text, tips));
}
