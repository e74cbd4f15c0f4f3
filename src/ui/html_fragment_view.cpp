#include "html_fragment_view.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextObjectInterface>

#include <algorithm>

namespace pdv::ui {

namespace {

// The document's own fallback would read local files and "qrc:" paths itself when the view
// gives nothing; this one gives nothing too.
class InertDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// Qt's own image handler, given nothing, would still open an image's name as a path itself.
// Images keep the room the fragment gives them and draw nothing.
class InertImages : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        return {std::max(image.width(), 0.0), std::max(image.height(), 0.0)};
    }

    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override
    {}
};

} // namespace

HtmlFragmentView::HtmlFragmentView(QWidget *parent)
    : QTextBrowser(parent)
{
    auto *document = new InertDocument(this);
    document->documentLayout()->registerHandler(QTextFormat::ImageObject,
                                                new InertImages(document));
    setDocument(document);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
}

HtmlFragmentView::HtmlFragmentView(const QString &html, QWidget *parent)
    : HtmlFragmentView(parent)
{
    setHtml(html);
}

QVariant HtmlFragmentView::loadResource(int, const QUrl &)
{
    return {};
}

void HtmlFragmentView::doSetSource(const QUrl &, QTextDocument::ResourceType) {}

} // namespace pdv::ui

#include "html_fragment_view.moc"
