/*
 * Supplies the program-wide connectivity monitor and turns the platform's network information into
 * an online flag. instance() hands out a replacement when one is set, and otherwise a
 * function-local static NetworkInformationMonitor created on first use. connectivityStream
 * connects to whichever monitor instance() returns at the moment of the call, so a replacement set
 * later does not reach existing subscriptions.
 */
#include "connectivity_monitor.h"

namespace pdv {

namespace {

// Not owned: the caller keeps it alive while it is in place.
ConnectivityMonitor *replacement = nullptr;

} // namespace

ConnectivityMonitor &ConnectivityMonitor::instance()
{
    if (replacement)
        return *replacement;
    static NetworkInformationMonitor platform;
    return platform;
}

void ConnectivityMonitor::setInstance(ConnectivityMonitor *monitor)
{
    replacement = monitor;
}

bool ConnectivityMonitor::isOnline(QNetworkInformation::TransportMedium medium,
                                   QNetworkInformation::Reachability reachability)
{
    using Medium = QNetworkInformation::TransportMedium;
    using Reachability = QNetworkInformation::Reachability;
    switch (medium) {
    case Medium::Ethernet:
    case Medium::WiFi:
        // A wired or Wi-Fi link is offline only when it is Disconnected, so local or site
        // reachability still counts as online.
        return reachability != Reachability::Disconnected;
    case Medium::Unknown:
        return reachability == Reachability::Online;
    default:
        return false;
    }
}

NetworkInformationMonitor::NetworkInformationMonitor(QObject *parent)
    : ConnectivityMonitor(parent)
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation *information = QNetworkInformation::instance();
    // Both signals lead to the same evaluation, since isOnline depends on the medium and the
    // reachability together.
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            &NetworkInformationMonitor::report);
    connect(information, &QNetworkInformation::transportMediumChanged, this,
            &NetworkInformationMonitor::report);
}

void NetworkInformationMonitor::report()
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    emit changed(isOnline(information->transportMedium(), information->reachability()));
}

QMetaObject::Connection connectivityStream(QObject *context, std::function<void(bool)> listener)
{
    return QObject::connect(&ConnectivityMonitor::instance(), &ConnectivityMonitor::changed,
                            context, std::move(listener));
}

} // namespace pdv
