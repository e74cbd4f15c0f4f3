#pragma once

#include <QNetworkInformation>
#include <QObject>

#include <functional>

namespace pdv {

// The machine's connectivity as online or offline, one value per event of the platform's
// monitor; nothing is said before its first event.
class ConnectivityMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The monitor the program listens to: the platform's, unless one was put in its place.
    static ConnectivityMonitor &instance();
    // Puts monitor in place of the platform's (tests drive their own); null gives it back.
    static void setInstance(ConnectivityMonitor *monitor);

    // Wi-Fi and Ethernet count as online; a mobile, Bluetooth or other link does not. Some
    // platform backends never say which medium they use: then reachability decides.
    static bool isOnline(QNetworkInformation::TransportMedium medium,
                         QNetworkInformation::Reachability reachability);

signals:
    void changed(bool online);
};

// The platform's monitor, over QNetworkInformation. Without a usable backend it reports nothing.
class NetworkInformationMonitor : public ConnectivityMonitor
{
    Q_OBJECT

public:
    explicit NetworkInformationMonitor(QObject *parent = nullptr);

private:
    void report();
};

// Subscribes listener to the monitor's values for as long as context lives.
QMetaObject::Connection connectivityStream(QObject *context, std::function<void(bool)> listener);

} // namespace pdv
