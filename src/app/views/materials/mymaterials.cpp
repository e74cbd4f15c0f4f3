/*
 * Shows the materials list under a header with a search field and a create button, loading the
 * list from the back office. fetchProducts keeps the full list in m_allMaterials and the filtered
 * one in m_filteredMaterials; search text only refilters the cached list, and rebuild hands the
 * filtered list to the list view. Refreshes asked for by the list view and by the new-material
 * form go through refreshTable, which fetches again after a delay.
 */
#include "mymaterials.h"

#include "app/logic/name_filter.h"
#include "app/views/customers/customer_search_field.h"
#include "app/widgets/list_page_header.h"
#include "mymaterials_list_view.h"
#include "new_materials.h"
#include "services/api/api_service_back_office.h"
#include "ui/overlay_host.h"

#include <QDebug>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

namespace {} // namespace

Mymaterials::Mymaterials(QWidget *parent)
    : QWidget(parent)
    , m_searchField(new CustomerSearchField)
    , m_listView(nullptr)
{
    setObjectName(QStringLiteral("mymaterials"));
    // Expanding both ways, so the home shell's centring lets this screen fill the body area.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    m_searchField->setObjectName(QStringLiteral("materialsSearch"));
    const QPointer<Mymaterials> alive(this);
    // The callback holds a guarded pointer, so a call after the page is destroyed does nothing.
    m_listView = new MymaterialsListView([alive] {
        if (alive)
            alive->refreshTable();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->setSpacing(16);
    layout->addWidget(buildHeader());
    layout->addWidget(m_listView, 1);

    connect(m_searchField, &QLineEdit::textChanged, this, &Mymaterials::filterProducts);
    fetchProducts();
}

QWidget *Mymaterials::buildHeader()
{
    QPushButton *create =
        headerActionButton(QStringLiteral("NOVO INSUMO"), QStringLiteral("materialNew"));
    connect(create, &QPushButton::clicked, this, &Mymaterials::openNewMaterial);
    return listPageHeader(QStringLiteral("INSUMOS"), QStringLiteral("materialsTitle"),
                          m_searchField, create);
}

QCoro::Task<> Mymaterials::fetchProducts()
{
    const QPointer<Mymaterials> alive(this);
    // Each fetch takes a new number, and a reply is applied only if no fetch started after it: if
    // fetch 1 returns after fetch 2 began, 1 differs from 2 and its reply is dropped.
    const quint64 request = ++m_loadRequest;
    QList<Mymaterial> materials;
    try {
        materials = co_await ApiService::getMymaterials();
    } catch (const std::exception &error) {
        // The lists stay as they were.
        qWarning().noquote() << "The materials could not be loaded:" << error.what();
        co_return;
    }
    // alive is checked first because the page may have been destroyed during the await.
    if (!alive || request != alive->m_loadRequest)
        co_return;
    m_allMaterials = materials;
    // The table keeps matching the search text still in the field.
    m_filteredMaterials = filteredByName(m_allMaterials, m_searchField->text());
    rebuild();
}

void Mymaterials::filterProducts(const QString &text)
{
    // Filtering works on the cached list and makes no request.
    m_filteredMaterials = filteredByName(m_allMaterials, text);
    rebuild();
}

void Mymaterials::refreshTable()
{
    // A coarse timer may fire up to 5% early, before the backend is given its second.
    QTimer::singleShot(refreshDelayMilliseconds, Qt::PreciseTimer, this,
                       [this] { fetchProducts(); });
}

void Mymaterials::openNewMaterial()
{
    const QPointer<Mymaterials> alive(this);
    ui::Overlay *overlay = NewMaterials::open([alive] {
        if (alive)
            alive->refreshTable();
    });
    // However the form goes, the list is asked for again at once.
    connect(overlay, &ui::Overlay::closed, this, [this] {
        // The list is redrawn from the cache at once and replaced when the new fetch returns; a
        // delayed refresh from the form's callback may follow, and the request counter keeps only
        // the newest reply.
        rebuild();
        fetchProducts();
    });
}

void Mymaterials::rebuild()
{
    m_listView->setMaterials(m_filteredMaterials);
}

} // namespace pdv
