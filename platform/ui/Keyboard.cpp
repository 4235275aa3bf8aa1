#include "platform/ui/Keyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

namespace {

class AltKeyRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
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
};

} // namespace

void InstallAltKeyRule() {
    // Owned by the application object: a later QApplication (as in tests) gets a rule of its own.
    static QPointer<AltKeyRule> rule;
    QCoreApplication* app = QCoreApplication::instance();
    if (rule || !app)
        return;
    rule = new AltKeyRule(app);
    app->installEventFilter(rule);
}
