#pragma once

#include "app/models/appoitment_model.h"
#include "ui/alert_dialog.h"

#include <QList>

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

// The recorded changes of an appointment, one block per change in the order received: the
// change as the backend describes it in HTML, who made it and when.
class HistoryModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    explicit HistoryModal(QList<AppoitmentModel> history, QWidget *parent = nullptr);

    static ui::Overlay *open(QList<AppoitmentModel> history);

    const QList<AppoitmentModel> &history() const { return m_history; }

signals:
    void finished();

private:
    QWidget *buildBlock(const AppoitmentModel &record);

    QList<AppoitmentModel> m_history;
};

} // namespace pdv
