#include "platform/ui/Style.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

// Two chevrons pointing right (or down), the overflow mark of a menu bar or tool bar.
QIcon ExtensionIcon(bool horizontal, const QColor& color) {
    QIcon icon;
    for (const int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 16.0, side / 16.0);
        if (!horizontal) {
            painter.translate(16, 0);
            painter.rotate(90);
        }
        QPen pen(color, 1.5);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        for (const qreal left : {4.0, 8.5})
            painter.drawPolyline(QPolygonF{{left, 4.5}, {left + 3.5, 8.0}, {left, 11.5}});
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

class PlatformStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Every menu bar makes its overflow button as it is created: reading the style's picture for it
        // would load every image format the system has before the first window shows.
        if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
            const QColor color = (widget ? widget->palette() : standardPalette()).color(QPalette::ButtonText);
            return ExtensionIcon(icon == SP_ToolBarHorizontalExtensionButton, color);
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

void InstallPlatformStyle() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || dynamic_cast<PlatformStyle*>(QApplication::style()))
        return;
    // The same look as the style Qt chose for this desktop.
    QApplication::setStyle(new PlatformStyle(QStyleFactory::create(QApplication::style()->name())));
}
