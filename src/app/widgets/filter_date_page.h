#pragma once

#include <QDate>
#include <QFrame>

#include <functional>

class QPushButton;

namespace pdv {

// A date range in an outlined box: the caption, the start and the end day, each a button that
// opens the date picker. Choosing a start leads straight on to choosing the end; only a chosen
// end hands the range over, so the user of the control keeps its range until then. The start
// may lie after the end.
class FilterDate : public QFrame
{
    Q_OBJECT

public:
    static constexpr int borderWidth = 1;

    // The caption reads "Data de Venda" whichever label is passed: the sales report is the one
    // range this control offers. start and end are read once, here.
    FilterDate(const QString &label, QDate start, QDate end,
               std::function<void(QDate start, QDate end)> onChanged, QWidget *parent = nullptr);

    QDate selectedStartDate() const { return m_selectedStartDate; }
    QDate selectedEndDate() const { return m_selectedEndDate; }

private:
    void selectDate(bool start);
    void showDates();

    std::function<void(QDate, QDate)> m_onChanged;
    QDate m_selectedStartDate;
    QDate m_selectedEndDate;
    QPushButton *m_startButton;
    QPushButton *m_endButton;
};

} // namespace pdv
