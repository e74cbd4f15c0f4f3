#pragma once

#include "ui/alert_dialog.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pdv {

class AdjustController;

namespace ui {
class Overlay;
} // namespace ui

// The stock adjustment of one product or material: a whole quantity, whether it enters or
// leaves the stock, and a reason. A saved adjustment goes on without the dialog, which closes a
// second after "SALVAR" and then runs onSaved, whatever the backend answers.
class Fit : public ui::AlertDialog
{
    Q_OBJECT

public:
    static constexpr int closeMilliseconds = 1000;

    Fit(qint64 itemId, QString itemType, std::function<void()> onSaved, QWidget *parent = nullptr);
    ~Fit() override;

    // Shows a new dialog over the window; the overlay emits closed() when the dialog goes.
    static ui::Overlay *open(qint64 itemId, QString itemType, std::function<void()> onSaved);

    qint64 itemId() const { return m_itemId; }
    // "Product" or "Material": the request is the same for both.
    QString itemType() const { return m_itemType; }
    bool isEntry() const { return m_isEntry; }

signals:
    // "CANCELAR" at once, or a saved adjustment a second after "SALVAR": the dialog is done.
    void finished();

private:
    void choose(bool isEntry);
    void save();

    qint64 m_itemId;
    QString m_itemType;
    std::function<void()> m_onSaved;
    std::shared_ptr<AdjustController> m_controller;
    bool m_isEntry = true;
    bool m_saved = false;

    QLineEdit *m_quantityController;
    QLineEdit *m_reasonController;
    QLabel *m_quantityError;
    QLabel *m_reasonError;
    QPushButton *m_entry;
    QPushButton *m_exit;
};

} // namespace pdv
