/*
 * Shows the update banner inside a primary-container card and keeps it in step with the update
 * query. The QueryWatch calls render on each change, and render sets visibility, texts and the
 * download button from the query's current data and the dismissed flag. Closing only sets that
 * flag and re-renders, so later results stay hidden. Label colours go through each label's palette
 * and are set again on every palette change.
 */
#include "update_banner.h"

#include "kit/button.h"
#include "kit/card.h"
#include "kit/icon_button.h"
#include "kit/icon_label.h"
#include "look/theme.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Sets the label's WindowText to the scheme's on-primary-container colour; a palette change undoes
// it, which is why changeEvent calls this again.
void setTextRole(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::scheme().onPrimaryContainer());
    label->setPalette(palette);
}

} // namespace

UpdateBanner::UpdateBanner(Query<std::optional<UpdateInfo>> &update, QWidget *parent)
    : QWidget(parent)
    , m_update(update)
    , m_version(new QLabel)
    , m_notes(new QLabel)
    , m_download(new Button(tr("Λήψη"), Button::Variant::text))
    , m_close(new IconButton(QStringLiteral("close"), tr("Κλείσιμο")))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Card;
    card->setColorRole(ColorRole::primaryContainer);
    outer->addWidget(card);

    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    row->addWidget(new IconLabel(QStringLiteral("system_update"), 24, ColorRole::onPrimaryContainer), 0,
                   Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QFont versionFont = Theme::font(TextStyle::titleSmall);
    versionFont.setWeight(QFont::Bold);
    m_version->setFont(versionFont);
    setTextRole(m_version);
    m_notes->setFont(Theme::font(TextStyle::bodySmall));
    m_notes->setWordWrap(true);
    setTextRole(m_notes);
    texts->addWidget(m_version);
    texts->addWidget(m_notes);
    row->addLayout(texts, 1);
    m_download->setFullWidth(false);
    row->addWidget(m_download, 0, Qt::AlignVCenter);
    m_close->setColorRole(ColorRole::onPrimaryContainer);
    m_close->setIconSize(20);
    row->addWidget(m_close, 0, Qt::AlignVCenter);

    // Whether the browser opened is not for the banner to judge; it stays either way.
    connect(m_download, &Button::clicked, this, [this] { QDesktopServices::openUrl(QUrl(m_downloadUrl)); });
    connect(m_close, &IconButton::clicked, this, &UpdateBanner::dismiss);

    // The watch re-renders on each change of the query, and the direct call covers data that is
    // already there when the banner is made.
    m_watch = QueryWatch(m_update, this, [this] { render(); });
    render();
}

void UpdateBanner::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The texts take the container's colour of the scheme now in use, light or dark.
    if (event->type() == QEvent::PaletteChange) {
        setTextRole(m_version);
        setTextRole(m_notes);
    }
}

void UpdateBanner::dismiss()
{
    m_dismissed = true;
    render();
}

void UpdateBanner::render()
{
    // A null pointer means the query has no data yet, and an empty optional means no newer release
    // was found; either one, like a dismissal, hides the banner.
    const std::optional<UpdateInfo> *found = m_update.data();
    if (m_dismissed || !found || !found->has_value()) {
        hide();
        return;
    }
    const LatestRelease &release = (*found)->latest;
    m_version->setText(tr("Νέα έκδοση ") + release.version);
    m_notes->setText(release.notes);
    // Empty notes hide their label so that no blank line is left under the version.
    m_notes->setVisible(!release.notes.isEmpty());
    m_downloadUrl = release.downloadUrl();
    // A release with no address for this system shows no download button.
    m_download->setVisible(!m_downloadUrl.isEmpty());
    show();
}

} // namespace mirvo
