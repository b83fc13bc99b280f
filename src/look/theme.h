#pragma once

#include "color/color_scheme.h"

#include <QFont>
#include <QObject>

class QApplication;
class QVariantAnimation;

namespace mirvo {

// The type scale, in logical pixels: display for big figures, headline and title for
// headings, body for running text, label for buttons, chips and captions.
enum class TextStyle {
    displaySmall, // 36
    headlineSmall, // 24
    titleLarge, // 22
    titleMedium, // 16, medium weight
    titleSmall, // 14, medium weight
    bodyLarge, // 16
    bodyMedium, // 14
    bodySmall, // 12
    labelLarge, // 14, medium weight
    labelMedium, // 12, medium weight
    labelSmall, // 11, medium weight
};

// Sizes shared by the widget kit and the screens, in logical pixels (device-independent
// units; Qt scales them from 100 % to 200 %).
namespace metrics {
inline constexpr int kCardRadius = 14;
inline constexpr int kButtonHeight = 46;
inline constexpr int kTextButtonHeight = 40;
inline constexpr int kFieldRadius = 4;
inline constexpr int kFieldHeight = 48; // dense outlined field
inline constexpr int kSheetBreakpoint = 700; // dialogs from here up, bottom sheets below
inline constexpr int kDialogMaxWidth = 520;
inline constexpr int kBusyRingSize = 18;
inline constexpr int kCompactRailWidth = 80;
inline constexpr int kExtendedRailWidth = 240;
inline constexpr int kNavigationBarHeight = 80;
} // namespace metrics

// The program's look: fonts, the colour scheme grown from the seed for light or dark, the
// palette and style sheet derived from it. Light or dark follows the operating system; a
// change while running cross-fades over 200 ms. Custom-painted widgets read scheme() when
// they paint and repaint on QEvent::PaletteChange, which every change of the theme sends.
class Theme : public QObject {
    Q_OBJECT

public:
    static constexpr quint32 kSeedArgb = 0xFF0F7B5F;
    static constexpr int kTransitionMs = 200;

    // Applies the look to the application (with the Greek texts of the toolkit's own menus)
    // and starts following the system's setting. Call once, after the QApplication exists;
    // the theme belongs to the application.
    static Theme *install(QApplication &app);
    // The installed theme, or null before install().
    static Theme *instance();

    // The colours to paint with now: mid-way between light and dark during a transition.
    // Before install() the light scheme.
    static const ColorScheme &scheme();
    static QFont font(TextStyle style);

    bool isDark() const { return m_dark; }
    // Switches between light and dark; animated switches cross-fade.
    void setDark(bool dark, bool animated = true);

signals:
    // Emitted on every step of a transition and after every switch.
    void changed();

private:
    explicit Theme(QApplication &app);
    void apply(const ColorScheme &scheme, bool withStyleSheet);

    QApplication &m_app;
    bool m_dark = false;
    ColorScheme m_light;
    ColorScheme m_darkScheme;
    QVariantAnimation *m_transition;
};

} // namespace mirvo
