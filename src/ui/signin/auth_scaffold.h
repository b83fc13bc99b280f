#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace mirvo {

// The frame of every signed-out page: no title bar, a centred scrolling column at most 420
// units wide holding the brand, the title, an optional subtitle and then the page's controls.
class AuthScaffold : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 420;

    explicit AuthScaffold(const QString &title, const QString &subtitle = {}, QWidget *parent = nullptr);

    QString title() const;
    QString subtitle() const;
    void setTitle(const QString &title);
    // An empty subtitle takes no room.
    void setSubtitle(const QString &subtitle);

protected:
    // The column that the page's controls go into, in order.
    QVBoxLayout *controls() const { return m_controls; }
    // The field that takes the keyboard when the page is first shown, so typing can start at once.
    void setFirstField(QWidget *field);

private:
    QLabel *m_title;
    QLabel *m_subtitle;
    QVBoxLayout *m_controls;
};

} // namespace mirvo
