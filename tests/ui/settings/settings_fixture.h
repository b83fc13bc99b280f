#pragma once

#include "ui/app_fixture.h"
#include "ui/record_screen_helpers.h"

#include "kit/button.h"
#include "ui/route_names.h"
#include "ui/security/security_form.h"
#include "ui/settings/settings_row.h"
#include "ui/settings/settings_screen.h"

namespace mirvo::test {

inline Json userWithMfa(bool mfaEnabled)
{
    Json user = userJson();
    user["mfaEnabled"] = mfaEnabled;
    return user;
}

// The application signed in as a user with two-factor on or off, on the settings screen, from
// where every security flow starts.
struct SettingsFixture : AppFixture {
    explicit SettingsFixture(bool mfaEnabled = false, int width = 1200)
        : AppFixture(true, width)
    {
        // Before the session is restored: the first answer already carries the flag.
        server.on("GET", "/api/v1/me", Reply::data(userWithMfa(mfaEnabled)));
    }

    // The settings screen watches the update check; a check still under way when the
    // container goes would come back to a network stack that is gone.
    ~SettingsFixture()
    {
        Query<std::optional<UpdateInfo>> &update = container->update();
        const bool settled = QTest::qWaitFor([&update] { return update.data() && !update.isFetching(); });
        if (!settled)
            qWarning("the update check did not settle");
    }

    SettingsFixture(const SettingsFixture &) = delete;
    SettingsFixture &operator=(const SettingsFixture &) = delete;

    // A screen of its own over this application's services, with the flows given.
    std::unique_ptr<SettingsScreen> standalone(VersionInfo version, SettingsFlows flows)
    {
        return std::make_unique<SettingsScreen>(container->auth(), container->serverUrl(), container->update(),
                                                container->router(), std::move(version), std::move(flows));
    }

    SettingsScreen *settings()
    {
        // Signed in: on the dashboard at first, on the settings once there.
        if (!QTest::qWaitFor([this] { return settledAt(routes::kDashboard) || settledAt(routes::kSettings); }))
            return nullptr;
        if (!settledAt(routes::kSettings))
            router().go(routes::kSettings);
        return pageAs<SettingsScreen>();
    }

    // Presses the settings row with this title and yields the sheet it opens, or null.
    SecurityForm *start(const QString &row)
    {
        SettingsScreen *screen = settings();
        if (!screen || !screen->row(row))
            return nullptr;
        screen->row(row)->click();
        return sheet();
    }

    // The security sheet open now, after waiting for one; null when none opens.
    SecurityForm *sheet()
    {
        const bool opened = QTest::qWaitFor([this] { return openForm<SecurityForm>(window.get()) != nullptr; });
        return opened ? openForm<SecurityForm>(window.get()) : nullptr;
    }

    QString sheetTitle() const
    {
        FormSheet *open = openOverlay<FormSheet>(window.get());
        return open ? open->title() : QString();
    }

    // Escape, as the user closes a sheet without sending it.
    void dismissSheet() const
    {
        if (FormSheet *open = openOverlay<FormSheet>(window.get()))
            QTest::keyClick(open, Qt::Key_Escape);
    }

    // Fills the fields by label, then presses the sheet's button.
    static void send(SecurityForm *form, const QList<std::pair<QString, QString>> &fields)
    {
        for (const auto &[label, text] : fields)
            type(form->field(label), text);
        QTest::mouseClick(form->actionButton(), Qt::LeftButton);
    }
};

} // namespace mirvo::test
