/*
 * Arrow keys on an option button become calls of a step callback, and only the selected option of
 * a group takes Tab focus. The filter is parented to its button, so it is deleted with it, and any
 * key it does not take goes on to the button as usual.
 */
#include "KeyboardRules.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <utility>

namespace {

class OptionArrowKeys final : public QObject {
public:
    OptionArrowKeys(std::function<void(bool)> step, QObject* parent)
        : QObject(parent), step_(std::move(step))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier but the keypad's, such as Shift or Ctrl, leaves the key to Qt, while the
        // keypad's arrows still step.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            step_(false);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Right:
            step_(true);
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void(bool)> step_;
};

} // namespace

void OnOptionArrowKeys(QAbstractButton& option, std::function<void(bool forward)> step)
{
    option.installEventFilter(new OptionArrowKeys(std::move(step), &option));
}

void SetOptionTabStop(QAbstractButton& option, bool selected)
{
    option.setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
}
