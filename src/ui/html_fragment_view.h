#pragma once

#include <QTextBrowser>

namespace pdv::ui {

// Shows an HTML fragment that comes from the backend, as inert text: a link is drawn but
// opens nothing, neither outside the program nor in the view itself, and no resource is
// loaded, so an image that points at a local file or at a remote address reads nothing and
// the rest of the fragment still shows.
class HtmlFragmentView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HtmlFragmentView(QWidget *parent = nullptr);
    explicit HtmlFragmentView(const QString &html, QWidget *parent = nullptr);

    // Nothing, whatever the type and address.
    QVariant loadResource(int type, const QUrl &name) override;

protected:
    // Navigation is refused: the view keeps the fragment it was given.
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;
};

} // namespace pdv::ui
