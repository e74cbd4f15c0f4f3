/*
 * Draws the dark footer strip: operator, unit, connectivity, version and clock labels, pushed to
 * the right end and split by "|" separators. A timer fires every tickMilliseconds, refreshes the
 * formatted time and calls rebuild. rebuild rereads the operator name, looks up the unit name from
 * the stored company id and company list, and redraws the connectivity icon and text from the last
 * stored flag. The connectivity stream only stores that flag, so a change shows at the next tick.
 */
#include "custom_footer.h"

#include "app/controllers/application_controller.h"
#include "build_settings.h"
#include "services/connectivity/connectivity_monitor.h"
#include "services/storage/signed_in_state.h"
#include "ui/icons.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <exception>

namespace pdv {

namespace {

const QColor stripColor(0xFF212121);
const QColor textColor(0xFFF5F5F5);
constexpr int textSize = 14;
constexpr int iconSize = 16;

QString now()
{
    // The format has minute precision, so the clock text changes only once a minute even though it
    // is rebuilt every second.
    return QDateTime::currentDateTime().toString(QString::fromLatin1(CustomFooter::dateFormat));
}

// The name of the stored unit in the stored list of units. A unit the list does not hold, or
// a list that cannot be read, leaves the piece empty: the footer redraws every second and is
// no place to report a broken sign-in.
QString unitName()
{
    // With no stored company id, the lookup is skipped and the unit piece is empty.
    const std::optional<qint64> companyId = ApplicationController().getCompanyId();
    if (!companyId)
        return QString();
    try {
        for (const Company &company : ApplicationController().getCompanies()) {
            // Comparing to the optional matches only when it holds a value equal to the company's
            // id.
            if (company.id == companyId)
                return company.name.value_or(QString());
        }
    } catch (const std::exception &) {
    }
    return QString();
}

} // namespace

CustomFooter::CustomFooter(QWidget *parent)
    : QFrame(parent)
    , m_timer(new QTimer(this))
    , m_formattedDate(now())
    , m_operator(new QLabel(this))
    , m_unit(new QLabel(this))
    , m_connectivityIcon(new QLabel(this))
    , m_connectivity(new QLabel(this))
    , m_clock(new QLabel(this))
{
    setObjectName(QStringLiteral("customFooter"));
    setAutoFillBackground(true);
    QPalette strip = palette();
    strip.setColor(QPalette::Window, stripColor);
    strip.setColor(QPalette::WindowText, textColor);
    setPalette(strip);
    QFont text = font();
    text.setPixelSize(textSize);
    setFont(text);

    m_operator->setObjectName(QStringLiteral("footerOperator"));
    m_unit->setObjectName(QStringLiteral("footerUnit"));
    m_connectivityIcon->setObjectName(QStringLiteral("footerConnectivityIcon"));
    m_connectivity->setObjectName(QStringLiteral("footerConnectivity"));
    m_clock->setObjectName(QStringLiteral("footerClock"));
    auto *version =
        new QLabel(QStringLiteral("Versão: ") + QString::fromUtf8(buildsettings::version), this);
    version->setObjectName(QStringLiteral("footerVersion"));

    // Each call makes a new label, since one widget can sit in a layout only once.
    const auto separator = [this] {
        return new QLabel(QStringLiteral("|"), this);
    };
    auto *connectivity = new QHBoxLayout;
    connectivity->setSpacing(5);
    connectivity->addWidget(m_connectivityIcon);
    connectivity->addWidget(m_connectivity);

    auto *layout = new QHBoxLayout(this);
    // The strip never holds the window wider than it is: a narrow window cuts its left end.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->setSpacing(10);
    // The leading stretch pushes every label to the right end of the strip.
    layout->addStretch(1);
    layout->addWidget(separator());
    layout->addWidget(m_operator);
    layout->addWidget(separator());
    layout->addWidget(m_unit);
    layout->addWidget(separator());
    layout->addLayout(connectivity);
    layout->addWidget(separator());
    layout->addWidget(version);
    layout->addWidget(separator());
    layout->addWidget(m_clock);

    // The first rebuild fills the labels at once, instead of after the first second.
    rebuild();
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_formattedDate = now();
        rebuild();
    });
    m_timer->start(tickMilliseconds);
    // Until the stream reports, the flag keeps its initial true, so the strip reads "Online".
    connectivityStream(this, [this](bool online) { m_isConnectedToWifi = online; });
}

void CustomFooter::rebuild()
{
    m_operator->setText(QStringLiteral("Usuário: ") +
                        SignedInState::operatorName().value_or(QString()));
    m_unit->setText(QStringLiteral("Unidade: ") + unitName());
    m_connectivityIcon->setPixmap(ui::pixmap(
        m_isConnectedToWifi ? ui::Glyph::Wifi : ui::Glyph::WifiOff, textColor, iconSize));
    m_connectivity->setText(m_isConnectedToWifi ? QStringLiteral("Online")
                                                : QStringLiteral("Ofline"));
    m_clock->setText(m_formattedDate);
}

} // namespace pdv
