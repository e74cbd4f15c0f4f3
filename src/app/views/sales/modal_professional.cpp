/*
 * Dialog in which a professional is chosen from tiles in a FlowLayout inside a vertical scroll
 * area. The constructor starts fetchProfissionals. Its answer is stored, and showTiles then builds
 * one ProfessionalTile per professional and hands them to ResultCursor for arrow-key movement. A
 * click on a tile calls choose, which passes id, name and avatar address to the callback and emits
 * finished, which open() ties to the overlay's dismiss. A failed request leaves the dialog empty
 * but closable.
 */
#include "modal_professional.h"

#include "services/api/api_service_sales.h"
#include "ui/elided_label.h"
#include "ui/flow_layout.h"
#include "ui/hover_button.h"
#include "ui/net_image.h"
#include "ui/overlay_host.h"
#include "ui/result_cursor.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

namespace {

// The photo is a square of this many pixels, and it is also the smallest width a tile may have.
constexpr int photoSize = 100;
constexpr int tileSpacing = 16;

// One professional: the photo in an oval and the name under it. The whole tile is the button.
class ProfessionalTile : public ui::HoverButton
{
public:
    // The width is worked out once by showTiles and fixed here, so every tile in one load is the
    // same width.
    ProfessionalTile(const Professional &professional, int tileWidth, QWidget *parent)
        : ui::HoverButton(8, parent)
    {
        setObjectName(QStringLiteral("professionalTile"));
        setFixedWidth(tileWidth);

        // No address, or one that fails, shows the default avatar.
        auto *photo = new ui::NetImage(this);
        photo->setObjectName(QStringLiteral("professionalPhoto"));
        photo->setFixedSize(photoSize, photoSize);
        photo->setShape(ui::NetImage::Shape::Oval);
        photo->setFailurePicture(ui::NetImage::FailurePicture::DefaultAvatar);
        // A missing address becomes an empty QUrl.
        photo->setUrl(QUrl(professional.avatarUrl.value_or(QString())));

        auto *name = new ui::ElidedLabel(professional.name.value_or(QString()), this);
        name->setObjectName(QStringLiteral("professionalName"));
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        name->setStyleSheet(QStringLiteral("font-size: 14px; color: #1c1b1f;"));

        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 8, 0, 8);
        column->setSpacing(8);
        column->addWidget(photo, 0, Qt::AlignHCenter);
        column->addWidget(name);
    }
};

} // namespace

// m_flow is built on m_tiles, which works because m_tiles is declared, and so initialised, before
// m_flow.
ModalProfessional::ModalProfessional(Callback onSelected, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("SELECIONE O(A) PROFISSIONAL"), parent)
    , m_onSelected(std::move(onSelected))
    , m_tiles(new QWidget)
    , m_flow(new ui::FlowLayout(m_tiles, tileSpacing))
    , m_cursor(new ui::ResultCursor(this, ui::ResultCursor::Keys::AllArrows))
{
    setObjectName(QStringLiteral("modalProfessional"));
    // On a screen too short for the whole height the dialog takes what the window has, and the
    // tiles scroll inside it.
    setFixedWidth(dialogWidth);
    setMaximumHeight(dialogHeight);
    titleLabel()->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));

    m_tiles->setObjectName(QStringLiteral("professionalTiles"));
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("professionalScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget makes the tile container follow the viewport's width. The flow layout
    // therefore wraps to it, and with the horizontal bar off it only scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_tiles);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setContent(scroll);

    QPushButton *close = addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("professionalClose"));
    close->setStyleSheet(QStringLiteral("QPushButton { background: #e0e0e0; border-radius: 4px; "
                                        "color: #1c1b1f; }"));
    connect(close, &QPushButton::clicked, this, &ModalProfessional::finished);

    // Started from the constructor, so the dialog shows no tiles until the backend answers.
    fetchProfissionals();
}

QSize ModalProfessional::sizeHint() const
{
    // Returns the constants rather than the content's size, so the tile count does not change the
    // requested size.
    return {dialogWidth, dialogHeight};
}

ui::Overlay *ModalProfessional::open(Callback onSelected)
{
    auto *modal = new ModalProfessional(std::move(onSelected));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    connect(modal, &ModalProfessional::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

QCoro::Task<> ModalProfessional::fetchProfissionals()
{
    // The dialog can be dismissed and deleted while the request is pending; the guard is checked
    // after the await.
    const QPointer<ModalProfessional> alive(this);
    QList<Professional> answer;
    try {
        answer = co_await ApiService::getProfessionals();
    } catch (const std::exception &error) {
        // The dialog stays open without tiles; "Fechar" still closes it.
        qWarning().noquote() << "The professionals could not be loaded:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    m_allprofessional = answer;
    showTiles();
}

void ModalProfessional::showTiles()
{
    // A fifth of the window less 100, but never narrower than the photo.
    const int tileWidth = std::max(window()->width() / 5 - 100, photoSize);
    QList<ui::HoverButton *> tiles;
    for (const Professional &professional : std::as_const(m_allprofessional)) {
        auto *tile = new ProfessionalTile(professional, tileWidth, m_tiles);
        connect(tile, &QAbstractButton::clicked, this,
                [this, professional] { choose(professional); });
        m_flow->addWidget(tile);
        tiles.append(tile);
    }
    // The cursor gets the tiles in the backend's order, which is the order the flow layout places
    // them.
    m_cursor->setResults(tiles);
}

void ModalProfessional::choose(const Professional &professional)
{
    // The id goes out as the optional it is; only name and address fall back to "".
    if (m_onSelected)
        m_onSelected(professional.id, professional.name.value_or(QString()),
                     professional.avatarUrl.value_or(QString()));
    emit finished();
}

} // namespace pdv
