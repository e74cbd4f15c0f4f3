#pragma once

#include <QDateTime>
#include <QFrame>

#include <functional>

class QPushButton;

namespace pdv::entries {

// The day filter of the finance entries page: its label over the day shown; a tap on the day
// opens the date picker, and each picked day is handed to the owner at midnight, as both the
// start and the end of the range.
class FilterDate : public QFrame
{
    Q_OBJECT

public:
    using Callback = std::function<void(const QDateTime &start, const QDateTime &end)>;

    // The initial date is read once; the box shows its own choice from then on.
    FilterDate(const QString &label, const QDateTime &initialDate, Callback onChanged,
               QWidget *parent = nullptr);

    QDateTime selectedStartDate() const { return m_selectedStartDate; }

private:
    void selectDate();
    void pick(QDate date);

    Callback m_onChanged;
    QDateTime m_selectedStartDate;
    QPushButton *m_button;
};

} // namespace pdv::entries
