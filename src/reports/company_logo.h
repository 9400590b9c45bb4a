#pragma once

#include <QImage>
#include <QJsonObject>

#include <chrono>
#include <functional>

class QObject;

// The logo printed on the program's documents: the company's picture at "logoUrl" of its profile,
// fetched through the program's picture cache (no sign-in token), else the program's own logo drawn
// dark for the white page. It never fails and never waits longer than its bound.
class CompanyLogo
{
public:
    using Done = std::function<void(const QImage &logo)>;

    static constexpr std::chrono::milliseconds kDefaultBound{10000};

    // Calls `done` later with the logo, unless `context` is gone by then. Only http and https
    // addresses are fetched; anything that is not a picture gives the default logo.
    static void load(const QJsonObject &company, QObject *context, Done done);
    static QImage defaultLogo();

    // How long a download may take before the default logo is used.
    static void setBound(std::chrono::milliseconds bound);
};
