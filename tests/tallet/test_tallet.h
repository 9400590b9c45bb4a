#pragma once

#include "records/shift_template_item.h"

#include <QObject>

#include <optional>

// Timesheet hours, amounts and their texts, and the timesheet widgets on the offscreen platform.
class TestTallet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // hours_tests.cpp
    void hoursOfAShift_data();
    void hoursOfAShift();
    void unreadableTimesFail_data();
    void unreadableTimesFail();
    void lenientHoursCountUnreadableAsZero();
    void wageAmount_data();
    void wageAmount();
    void roundToTwoDecimals_data();
    void roundToTwoDecimals();
    void removeTrailingZeros_data();
    void removeTrailingZeros();
    void formatDecimalToTimeInTurkish_data();
    void formatDecimalToTimeInTurkish();
    void formatDecimalToTimeInOtherLanguages_data();
    void formatDecimalToTimeInOtherLanguages();
    void namesOfProjectsAndAccounts();

    // chip_tests.cpp
    void multiplierChip_data();
    void multiplierChip();

    // form_tests.cpp
    void switchRules_data();
    void switchRules();
    void recordWithNeitherPartShowsBothOff();
    void picksReportOnceAndUpdateTheHeader();
    void storedTimesOffTheGridOrUnreadable();
    void textsFollowTheLanguage();
    void multiplierBadge_data();
    void multiplierBadge();
    void narrowOwnerWrapsThePickers();
};

// A failed comparison of two time plans prints both.
char *toString(const ShiftTemplateItem &item);
