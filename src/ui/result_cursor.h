#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace pdv::ui {

class AlertDialog;
class HoverButton;

// The current result of a dialog's list, moved with the arrow keys that reach the dialog: from
// its search field, which keeps the focus so that typing goes on refining the search, or from
// the dialog itself. The current result is the dialog's primary action, so Enter chooses it as
// a click would; while none is current, Enter chooses nothing.
class ResultCursor : public QObject
{
    Q_OBJECT

public:
    enum class Keys
    {
        // A column of results, under a search field whose caret Left and Right move.
        UpAndDown,
        // Tiles that wrap into rows: every arrow steps to the previous or the next tile.
        AllArrows,
    };

    explicit ResultCursor(AlertDialog *dialog, Keys keys = Keys::UpAndDown);

    // The results as shown now, in their order. A list shown anew, with a quantity changed,
    // keeps the place of the current one.
    void setResults(const QList<HoverButton *> &results);
    // No result is current, as after the search has changed.
    void reset();
    HoverButton *current() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveTo(qsizetype index);

    AlertDialog *m_dialog;
    Keys m_keys;
    QList<QPointer<HoverButton>> m_results;
    qsizetype m_current = -1;
};

} // namespace pdv::ui
