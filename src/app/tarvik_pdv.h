#pragma once

#include <QColor>
#include <QStackedWidget>
#include <QTranslator>
#include <QWidget>

class QApplication;
class QLabel;

namespace pdv {

namespace ui {
class Navigator;
class OverlayHost;
} // namespace ui

// The root view: the application window with its theme, its pt-BR locale and the route stack,
// which starts at the initial route.
class TarvikPDV : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb primaryColor = 0xFF00374B;
    static constexpr QRgb disabledColor = 0xFF999999;
    static constexpr const char *title = "Tarvik";

    // The application-wide part of the root view: title, theme, locale and Qt's own texts in
    // pt-BR. Returns false, having said why on stderr, when those texts cannot be loaded.
    static bool applyTheme(QApplication &application, QTranslator &qtTexts);

    explicit TarvikPDV(QWidget *parent = nullptr);

    QStackedWidget *routeStack() const { return m_routes; }
    QWidget *currentPage() const { return m_routes->currentWidget(); }
    ui::Navigator *navigator() const { return m_navigator; }
    ui::OverlayHost *overlays() const { return m_overlays; }

    static constexpr const char *diskWriteFailure =
        "Não foi possível gravar no disco deste computador.";

    // A small notice above the pages that does not stop the user.
    void showUpdateNotice(const QString &version);
    // A snack bar saying that the disk did not take a write of the signed-in state.
    void tellDiskWriteFailure();
    QWidget *updateNotice() const { return m_notice; }

private:
    QWidget *m_notice;
    QLabel *m_noticeText;
    QStackedWidget *m_routes;
    ui::Navigator *m_navigator;
    ui::OverlayHost *m_overlays;
};

} // namespace pdv
