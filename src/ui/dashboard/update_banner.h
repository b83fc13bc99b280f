#pragma once

#include "core/updates.h"
#include "platform/query.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace mirvo {

class Button;
class IconButton;

// Announces a newer release of the program, found by the update check: its version, its
// notes, "Λήψη" to open its download address for this system in the browser (absent when the
// release offers none for this system), and a cross that closes the banner for as long as the
// banner lives, even when a later check finds yet another release. Takes no room while there
// is nothing to announce. Give it its parent when making it: it shows itself when it has news.
class UpdateBanner : public QWidget {
    Q_OBJECT

public:
    explicit UpdateBanner(Query<std::optional<UpdateInfo>> &update, QWidget *parent = nullptr);

    bool isDismissed() const { return m_dismissed; }
    Button *downloadButton() const { return m_download; }
    IconButton *closeButton() const { return m_close; }
    QLabel *versionLabel() const { return m_version; }
    QLabel *notesLabel() const { return m_notes; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    void dismiss();

    Query<std::optional<UpdateInfo>> &m_update;
    QueryWatch m_watch;
    bool m_dismissed = false;
    QString m_downloadUrl;
    QLabel *m_version;
    QLabel *m_notes;
    Button *m_download;
    IconButton *m_close;
};

} // namespace mirvo
