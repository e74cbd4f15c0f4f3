/*
 * A products table built on `ui::PagedTable`, whose rows come from a ProductDataSource. The
 * constructor installs a source with no list, which gives a page of placeholders. `setProductList`
 * installs a new source holding the given products. The source builds each cell widget from its
 * row and column: a photo with an eliding name, three text columns and an "AJUSTE" button. The
 * button opens the stock adjustment for the product and forwards to `onRefresh` once it is saved.
 * Tapping a product's own photo shows it enlarged in a dialog.
 */
#include "products_list_view.h"

#include "app/logic/product_texts.h"
#include "app/tarvik_pdv.h"
#include "app/views/stock/fit.h"
#include "services/config/settings.h"
#include "ui/alert_dialog.h"
#include "ui/elided_label.h"
#include "ui/net_image.h"
#include "ui/overlay_host.h"
#include "ui/paged_table.h"
#include "ui/shimmer.h"
#include "ui/table_cells.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

namespace pdv {

namespace {

// Five titles in the order of the Column enum; the empty last one sits over the adjust buttons.
const QStringList headers = {QStringLiteral("Nome"), QStringLiteral("Qtd. Disponível"),
                             QStringLiteral("Qtd. Mínima"), QStringLiteral("Preço"), QString()};

const QColor primaryColor = QColor::fromRgba(TarvikPDV::primaryColor);
constexpr int photoHeight = 40;
constexpr int cellMargin = 4;

// A photo that falls back on the build's default product picture when its own cannot be
// loaded, and runs onTap when tapped, if given.
class ProductPhoto : public ui::NetImage
{
public:
    // The error icon is set as the failure picture before any URL is loaded.
    ProductPhoto(const QUrl &url, std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setFailurePicture(ui::NetImage::FailurePicture::ErrorIcon);
        connect(this, &ui::NetImage::stateChanged, this, [this](State state) {
            // On failure the photo switches to the default picture once; the check against the
            // fallback keeps a default that also fails from being retried over and over, so it
            // then stays in the failed state.
            const QUrl fallback = Settings::defaultImageUrl();
            if (state == State::Failed && this->url() != fallback)
                setUrl(fallback);
        });
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
        // The URL is set last, after the failure handler is connected, so even a failure that
        // comes at once is caught.
        setUrl(url);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap runs only for a left-button release inside the photo, so a press that is dragged
        // off and released outside does nothing.
        if (m_onTap && event->button() == Qt::LeftButton &&
            rect().contains(event->position().toPoint()))
            m_onTap();
        // The release is always accepted so it does not pass on to the widgets underneath.
        event->accept();
    }

private:
    std::function<void()> m_onTap;
};

// The photo alone in a dialog, in a box of 80% of the window's width and height.
void showImageDialog(QWidget *context, const QUrl &photo)
{
    // For example, a 1280×800 window gives a 1024×640 photo; the sizes are truncated to whole
    // pixels.
    const QSize window = context->window()->size();
    auto *dialog = new ui::AlertDialog(QString());
    dialog->setObjectName(QStringLiteral("productPhotoDialog"));
    // The enlarged photo has no tap action, so tapping it does not open another dialog.
    auto *image = new ProductPhoto(photo, nullptr);
    image->setObjectName(QStringLiteral("productPhotoLarge"));
    image->setFixedSize(int(window.width() * ProductsListView::photoDialogShare),
                        int(window.height() * ProductsListView::photoDialogShare));
    dialog->setContent(image);
    ui::OverlayHost::main()->show(dialog);
}

QLabel *textCell(const QString &text, const QString &name)
{
    QLabel *label = ui::tableTextCell(text);
    label->setObjectName(name);
    // Each text cell adds the 4-pixel side margins itself, because the header lets the columns
    // touch.
    label->setContentsMargins(cellMargin, 0, cellMargin, 0);
    return label;
}

QPushButton *adjustButton()
{
    auto *button = new QPushButton(QStringLiteral("AJUSTE"));
    button->setObjectName(QStringLiteral("adjustButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; "
                                         "color: %1; font-size: 14px; font-weight: 600; "
                                         "padding: 8px 12px; } "
                                         "QPushButton:hover { background: #e6edef; "
                                         "border-radius: 4px; }")
                              .arg(primaryColor.name()));
    return button;
}

// The button at the right end of its cell.
QWidget *adjustCell(QPushButton *button)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    // The stretch pushes the button to the right end; only a right margin is kept.
    layout->setContentsMargins(0, 0, cellMargin, 0);
    layout->addStretch(1);
    layout->addWidget(button);
    return cell;
}

QWidget *placeholderCell()
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    // The bar keeps 8 pixels on the right against 4 on the left, which leaves a gap before the
    // next column.
    layout->setContentsMargins(cellMargin, 0, 2 * cellMargin, 0);
    auto *bar = new ui::Shimmer;
    bar->setObjectName(QStringLiteral("productPlaceholder"));
    bar->setFixedHeight(ProductsListView::placeholderHeight);
    bar->setCornerRadius(4);
    layout->addWidget(bar);
    return cell;
}

// One row per product; while no list has come yet, a page of placeholders.
class ProductDataSource : public ui::PagedTable::DataSource
{
public:
    // An empty `std::optional` means no list has arrived yet, which is different from an empty
    // list.
    ProductDataSource(std::optional<QList<Product>> productList, QWidget *context,
                      std::function<void()> onRefresh)
        : m_productList(std::move(productList))
        , m_context(context)
        , m_onRefresh(std::move(onRefresh))
    {}

    int rowCount() const override
    {
        // No list gives 10 placeholder rows, while an empty list gives 0 rows.
        return m_productList ? int(m_productList->size()) : ProductsListView::placeholderRows;
    }

    QWidget *cell(int row, int column) const override
    {
        // Rows outside the list are drawn as placeholders instead of failing.
        if (!m_productList || row < 0 || row >= m_productList->size())
            return placeholder(column);
        const Product &product = m_productList->at(row);
        switch (column) {
        case ProductsListView::nameColumn:
            return nameCell(product);
        case ProductsListView::availableColumn:
            return textCell(availableText(product), QStringLiteral("productAvailable"));
        case ProductsListView::minimumColumn:
            return textCell(originText(product), QStringLiteral("productMinimum"));
        case ProductsListView::priceColumn:
            return textCell(priceText(product), QStringLiteral("productPrice"));
        case ProductsListView::adjustColumn:
            return adjust(product);
        default:
            // Any column outside the enum gets no widget.
            return nullptr;
        }
    }

private:
    static QWidget *placeholder(int column)
    {
        // Its "AJUSTE" does nothing.
        return column == ProductsListView::adjustColumn ? adjustCell(adjustButton())
                                                        : placeholderCell();
    }

    QWidget *nameCell(const Product &product) const
    {
        ProductPhoto *photo = nullptr;
        if (product.photos) {
            // The tap captures the view through a guarded pointer, so a tap after the view is
            // destroyed opens nothing.
            const QUrl address(*product.photos);
            const QPointer<QWidget> context = m_context;
            photo = new ProductPhoto(address, [context, address] {
                if (context)
                    showImageDialog(context, address);
            });
        } else {
            // Without a photo the default picture is shown and cannot be tapped.
            photo = new ProductPhoto(Settings::defaultImageUrl(), nullptr);
        }
        photo->setObjectName(QStringLiteral("productPhoto"));
        photo->setFixedSize(ProductsListView::photoWidth, photoHeight);

        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(cellMargin, 0, cellMargin, 0);
        layout->setSpacing(12);
        layout->addWidget(photo);
        auto *name = new ui::ElidedLabel(product.name.value_or(QString()));
        name->setObjectName(QStringLiteral("productName"));
        // The name stretches over the space the 40×40 photo leaves and is elided when it does not
        // fit.
        layout->addWidget(name, 1);
        return cell;
    }

    QWidget *adjust(const Product &product) const
    {
        QPushButton *button = adjustButton();
        const std::optional<qint64> id = product.id;
        // The hook is copied into the lambda because the data source can be replaced by
        // `setProductList` while the button still lives.
        const std::function<void()> onRefresh = m_onRefresh;
        // The button is the connection's context, so the click handler lives only as long as the
        // button.
        QObject::connect(button, &QPushButton::clicked, button, [id, onRefresh] {
            // A product without an id cannot be adjusted.
            if (id)
                Fit::open(*id, QStringLiteral("Product"), [onRefresh] {
                    if (onRefresh)
                        onRefresh();
                });
        });
        return adjustCell(button);
    }

    std::optional<QList<Product>> m_productList;
    QPointer<QWidget> m_context;
    std::function<void()> m_onRefresh;
};

} // namespace

ProductsListView::ProductsListView(std::function<void()> onRefresh, QWidget *parent)
    : QWidget(parent)
    , m_onRefresh(std::move(onRefresh))
    , m_pagedTable(new ui::PagedTable(headers, rowHeight, rowsPerPage))
{
    setObjectName(QStringLiteral("productsListView"));
    m_pagedTable->table()->setObjectName(QStringLiteral("productsTable"));
    // The columns touch: the cells keep their own margins.
    m_pagedTable->table()->horizontalHeader()->setMinimumSectionSize(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pagedTable);

    // No list yet, so the first page is 10 placeholder rows until `setProductList` is called.
    m_pagedTable->setSource(std::make_unique<ProductDataSource>(std::nullopt, this, m_onRefresh));
}

void ProductsListView::setProductList(const QList<Product> &productList)
{
    // Each call hands `PagedTable` a new source by `unique_ptr`, in place of the one it held.
    m_pagedTable->setSource(std::make_unique<ProductDataSource>(productList, this, m_onRefresh));
}

QTableWidget *ProductsListView::table() const
{
    return m_pagedTable->table();
}

} // namespace pdv
