#pragma once

#include "app/models/professional.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace pdv {

namespace ui {
class FlowLayout;
class Overlay;
class ResultCursor;
} // namespace ui

// The dialog in which the operator chooses the professional credited with a sale, among every
// user of the unit, whatever their profile. The arrow keys walk the tiles; Enter chooses.
class ModalProfessional : public ui::AlertDialog
{
    Q_OBJECT

public:
    // The chosen professional's id, name and avatar address; a name or an address the backend
    // left out is "". An id the backend left out stays absent, so the sale still asks for one.
    using Callback =
        std::function<void(std::optional<qint64> id, const QString &name, const QString &photo)>;

    static constexpr int dialogWidth = 1050;
    static constexpr int dialogHeight = 750;

    explicit ModalProfessional(Callback onSelected, QWidget *parent = nullptr);

    // Shows a new dialog over the window; it asks the backend for the users each time.
    static ui::Overlay *open(Callback onSelected);

    // 1050 by 750, where the window has room for it, whatever the tiles take: they scroll.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

    // The users shown, in the backend's order; empty until the backend answers.
    const QList<Professional> &professionals() const { return m_allprofessional; }

signals:
    // "Fechar" and a choice both close the dialog.
    void finished();

private:
    QCoro::Task<> fetchProfissionals();
    void showTiles();
    void choose(const Professional &professional);

    Callback m_onSelected;
    QList<Professional> m_allprofessional;
    QWidget *m_tiles;
    ui::FlowLayout *m_flow;
    ui::ResultCursor *m_cursor;
};

} // namespace pdv
