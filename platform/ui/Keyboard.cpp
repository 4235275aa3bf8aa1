#include "platform/ui/Keyboard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <utility>

namespace {

// The underlined letter of a caption: the one after a single "&" ("&&" is an ampersand).
QChar MnemonicLetter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1];
        ++i;
    }
    return {};
}

// "U" for "Ú": the letter an accented one is built on; null for a letter without accent.
QChar PlainLetter(QChar letter) {
    if (letter.decompositionTag() != QChar::Canonical)
        return {};
    const QString parts = letter.decomposition();
    return !parts.isEmpty() && parts[0].isLetter() ? parts[0] : QChar();
}

// Alt with a plain letter that no shortcut took (no control underlines it) presses the button whose
// underlined letter is that letter with an accent: a Brazilian keyboard types "Ú" only through a dead key,
// which Alt does not combine with. Of several such buttons, the one created first, as for any letter.
bool PressAccentedMnemonic(QWidget& receiver, const QKeyEvent& key, const CreationOrder& order) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key.key() < Qt::Key_A ||
        key.key() > Qt::Key_Z)
        return false;
    const QChar typed(key.key());
    QAbstractButton* pressed = nullptr;
    std::uint64_t first = UINT64_MAX;
    for (QAbstractButton* button : receiver.window()->findChildren<QAbstractButton*>()) {
        const std::optional<std::uint64_t> index = order(button);
        if (!index || !button->isVisible() || !button->isEnabled() ||
            PlainLetter(MnemonicLetter(button->text())).toUpper() != typed)
            continue;
        if (*index < first) {
            first = *index;
            pressed = button;
        }
    }
    if (!pressed)
        return false;
    pressed->click();
    return true;
}

class AltKeyRule : public QObject {
public:
    AltKeyRule(QObject* parent, CreationOrder order)
        : QObject(parent)
        , order_(std::move(order)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (PressAccentedMnemonic(*static_cast<QWidget*>(watched), *key, order_))
            return true;
        if (!(key->modifiers() & Qt::AltModifier) || key->text().isEmpty())
            return false;
        // Shortcuts have had their turn already. The widget gets the same key without its text, so that
        // key handlers and Alt+arrow combinations work as before but no edit inserts the letter.
        QKeyEvent textless(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                           key->nativeVirtualKey(), key->nativeModifiers(), QString(), key->isAutoRepeat(),
                           key->count(), key->device());
        QCoreApplication::sendEvent(watched, &textless);
        event->setAccepted(textless.isAccepted());
        return true;
    }

private:
    CreationOrder order_;
};

} // namespace

void InstallAltKeyRule(CreationOrder order) {
    // Owned by the application object: a later QApplication (as in tests) gets a rule of its own.
    static QPointer<AltKeyRule> rule;
    QCoreApplication* app = QCoreApplication::instance();
    if (rule || !app)
        return;
    rule = new AltKeyRule(app, std::move(order));
    app->installEventFilter(rule);
}
