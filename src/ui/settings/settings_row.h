#pragma once

#include "look/theme.h"

#include <QAbstractButton>

class QLabel;

namespace mirvo {

// One entry of the settings list: a leading icon, the title over an optional subtitle, and an
// optional icon at the end (a chevron, a download arrow). The whole row is one press target:
// a click, Enter or Space presses it; Up and Down move the keyboard to the neighbouring row.
// Its accessible name is the title, its description the subtitle. The title is no button text:
// an "&" in it ("Κατηγορίες & προϋπολογισμοί") would turn into a keyboard shortcut.
class SettingsRow : public QAbstractButton {
    Q_OBJECT

public:
    // The colour of the leading icon; a warning or danger row says what it does before it is
    // pressed, and a danger row's title takes the error colour too.
    enum class Tone { plain, primary, warning, danger };

    SettingsRow(const QString &iconName, const QString &title, QWidget *parent = nullptr);

    QString title() const;
    QLabel *titleLabel() const { return m_title; }
    QString subtitle() const;
    void setSubtitle(const QString &subtitle);
    void setTone(Tone tone);
    Tone tone() const { return m_tone; }
    QColor iconColor() const;
    QString iconName() const { return m_iconName; }
    void setIconSize(int size);
    void setTrailingIcon(const QString &iconName);
    QString trailingIcon() const { return m_trailingIcon; }
    // Small text and less height, for the rows that only inform.
    void setDense(bool dense);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColors();
    void applyMargins();

    QString m_iconName;
    QString m_trailingIcon;
    QLabel *m_title;
    QLabel *m_subtitle;
    Tone m_tone = Tone::plain;
    int m_iconSize = 24;
    bool m_dense = false;
};

} // namespace mirvo
