/*
 * Builds the root window and the application-wide look it relies on. The static applyTheme sets
 * the names, the palette, the pt-BR default locale and Qt's translation file for the whole
 * QApplication. The constructor lays out a hidden update notice above a stacked widget of routes.
 * A Navigator drives the route stack, and an OverlayHost shows snack bars. It pushes the initial
 * route's page and routes every DiskWriteFailures::failed signal to tellDiskWriteFailure. The
 * notice stays hidden until showUpdateNotice fills its label.
 */
#include "tarvik_pdv.h"

#include "app/routes/app_pages.h"
#include "services/storage/disk_write_failures.h"
#include "ui/focus_ring.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace pdv {

bool TarvikPDV::applyTheme(QApplication &application, QTranslator &qtTexts)
{
    // The same title serves as both the internal and the displayed application name.
    QApplication::setApplicationName(QString::fromLatin1(title));
    QApplication::setApplicationDisplayName(QString::fromLatin1(title));

    // One palette for light and dark mode alike.
    QPalette palette = application.palette();
    // The constants are 0xAARRGGBB, so fromRgba keeps their opaque alpha.
    const QColor primary = QColor::fromRgba(primaryColor);
    const QColor disabled = QColor::fromRgba(disabledColor);
    palette.setColor(QPalette::Highlight, primary);
    palette.setColor(QPalette::Link, primary);
    // Only the Disabled group of these three text roles is changed, so enabled text keeps the
    // style's colours.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    QApplication::setPalette(palette);

    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // Every QLocale constructed afterwards with no arguments formats numbers and dates as pt-BR.
    QLocale::setDefault(brazil);
    // With prefix "_" Qt builds the file name from "qtbase", the separator and the locale's names,
    // for example qtbase_pt_BR.qm, looked up in Qt's own translations directory.
    if (!qtTexts.load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        std::fprintf(stderr, "Qt's pt-BR texts (qtbase_pt_BR.qm) were not found; Qt's own "
                             "controls will speak English.\n");
        // The translator is not installed in this case, so Qt's controls keep their built-in
        // English texts.
        return false;
    }
    // Qt keeps only a pointer to the translator, so the caller's qtTexts must outlive the
    // application's use of it.
    QApplication::installTranslator(&qtTexts);
    return true;
}

// Members initialise in the header's declaration order: m_routes must come before m_navigator, and
// m_navigator before m_overlays, since each is passed to the next.
TarvikPDV::TarvikPDV(QWidget *parent)
    : QWidget(parent)
    , m_notice(new QWidget(this))
    , m_noticeText(new QLabel(m_notice))
    , m_routes(new QStackedWidget(this))
    , m_navigator(new ui::Navigator(m_routes, this))
    , m_overlays(new ui::OverlayHost(this, m_navigator))
{
    setWindowTitle(QString::fromLatin1(title));
    new ui::FocusRing(this, QColor::fromRgba(primaryColor));

    m_notice->setObjectName(QStringLiteral("updateNotice"));
    // Without auto-fill the Window colour set below would not be painted behind the notice.
    m_notice->setAutoFillBackground(true);
    QPalette noticePalette = m_notice->palette();
    noticePalette.setColor(QPalette::Window, QColor::fromRgba(primaryColor));
    noticePalette.setColor(QPalette::WindowText, Qt::white);
    noticePalette.setColor(QPalette::ButtonText, Qt::white);
    m_notice->setPalette(noticePalette);
    auto *dismiss = new QToolButton(m_notice);
    dismiss->setText(QStringLiteral("✕"));
    dismiss->setAutoRaise(true);
    dismiss->setToolTip(QStringLiteral("Fechar"));
    // Dismissing only hides the notice; a later showUpdateNotice shows it again with new text.
    connect(dismiss, &QToolButton::clicked, m_notice, &QWidget::hide);
    auto *noticeLayout = new QHBoxLayout(m_notice);
    noticeLayout->setContentsMargins(12, 4, 4, 4);
    // Stretch 1 gives the label all spare width, which keeps the close button at the end.
    noticeLayout->addWidget(m_noticeText, 1);
    noticeLayout->addWidget(dismiss);
    m_notice->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_notice);
    // Stretch 1 gives the pages all the height the notice does not use.
    layout->addWidget(m_routes, 1);

    // initialRoute must be registered in AppPages, because the result of find is used without a
    // check.
    m_navigator->push(AppPages::find(QString::fromLatin1(AppPages::initialRoute))->page());
    connect(&DiskWriteFailures::instance(), &DiskWriteFailures::failed, this,
            &TarvikPDV::tellDiskWriteFailure);
}

void TarvikPDV::showUpdateNotice(const QString &version)
{
    m_noticeText->setText(
        QStringLiteral("Uma nova versão do Tarvik PDV (%1) está disponível.").arg(version));
    m_notice->show();
}

void TarvikPDV::tellDiskWriteFailure()
{
    // The writes of one step fail together: the person is told once.
    const QString text = QString::fromUtf8(diskWriteFailure);
    const QLabel *shown = m_overlays->snackBar();
    // A failure is dropped when the same text is already shown or queued, so a burst yields one
    // snack bar. Once it has gone, a later failure shows it again.
    if ((shown && shown->text() == text) || m_overlays->pendingSnackBars().contains(text))
        return;
    m_overlays->showSnackBar(text);
}

} // namespace pdv
