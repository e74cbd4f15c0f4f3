#pragma once

#include <QFrame>

class QLabel;
class QTimer;

namespace pdv {

// The strip at the foot of the home shell: who is signed in, at which unit, whether the
// machine is online, the version and the clock. It redraws itself once a second from the store.
class CustomFooter : public QFrame
{
    Q_OBJECT

public:
    static constexpr int tickMilliseconds = 1000;
    static constexpr const char *dateFormat = "dd/MM/yyyy HH:mm";

    explicit CustomFooter(QWidget *parent = nullptr);

private:
    void rebuild();

    QTimer *m_timer;
    QString m_formattedDate;
    // The last value of the connectivity stream; shown from the next tick on.
    bool m_isConnectedToWifi = true;

    QLabel *m_operator;
    QLabel *m_unit;
    QLabel *m_connectivityIcon;
    QLabel *m_connectivity;
    QLabel *m_clock;
};

} // namespace pdv
