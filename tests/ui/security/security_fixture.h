#pragma once

#include "ui/app_fixture.h"
#include "ui/record_screen_helpers.h"

#include "ui/route_names.h"

#include <QApplication>
#include <QTest>

namespace mirvo::test {

// A time zone away from UTC, with summer time, written out so that it needs no zone database.
inline constexpr const char *kAthensZone = "EET-2EEST,M3.5.0/3,M10.5.0/4";

// Runs a test object in the local time zone of Athens, so that converting the server's UTC
// instants to local time is visible in every expected text.
template<typename Test>
int runInAthens(int argc, char *argv[])
{
    qputenv("TZ", kAthensZone);
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// The application signed in and settled on the dashboard, whose page is the context the
// settings screen would give a sheet.
struct SignedInFixture : AppFixture {
    SignedInFixture()
        : AppFixture(true)
    {
    }

    bool settle()
    {
        return QTest::qWaitFor([this] { return settledAt(routes::kDashboard); });
    }

    template<typename Content>
    Content *waitForSheet()
    {
        return QTest::qWaitFor([this] { return openForm<Content>(window.get()) != nullptr; })
            ? openForm<Content>(window.get())
            : nullptr;
    }
};

} // namespace mirvo::test
