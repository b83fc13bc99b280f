/*
 * Keeps one dark-or-light flag. It is seeded at construction from the Windows registry, or
 * elsewhere from the lightness of the palette's window colour. On Windows, theme-change events
 * re-read the registry; where D-Bus is built in, the portal's reports also feed update(). changed
 * is emitted only when the flag actually flips.
 */
#include "system_dark_mode.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QSettings>

#ifdef MIRVO_HAVE_DBUS
#include "portal_color_scheme.h"
#endif

namespace mirvo {
namespace {

#ifdef Q_OS_WIN
bool windowsPrefersDark()
{
    const QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    // A missing value reads as 1 (light), so only an explicit 0 means dark.
    return personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0;
}
#endif

} // namespace

SystemDarkMode::SystemDarkMode(QApplication &app)
    : QObject(&app)
{
#ifdef Q_OS_WIN
    m_dark = windowsPrefersDark();
    app.installEventFilter(this);
#else
    // Below mid-lightness counts as dark; a window colour with lightness 0.2 gives true.
    m_dark = app.palette().color(QPalette::Window).lightnessF() < 0.5;
#endif
#ifdef MIRVO_HAVE_DBUS
    auto *portal = new PortalColorScheme(this);
    connect(portal, &PortalColorScheme::changed, this, &SystemDarkMode::update);
#endif
}

bool SystemDarkMode::eventFilter(QObject *watched, QEvent *event)
{
#ifdef Q_OS_WIN
    if (event->type() == QEvent::ThemeChange)
        update(windowsPrefersDark());
#endif
    return QObject::eventFilter(watched, event);
}

void SystemDarkMode::update(bool dark)
{
    // Repeated reports of the same preference, from events or the portal, emit nothing.
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit changed(dark);
}

} // namespace mirvo
