#include "Scripts/CurrentDateTime.h"

#include <exception>
#include <string_view>

#include "engine/android/AndroidConstants.h"
#include "engine/android/Bridge.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/culture/CultureContext.h"
#include "engine/culture/DateTimeFormat.h"

namespace {

constexpr std::string_view DateFormatClass = "android.text.format.DateFormat";
constexpr std::string_view DayStamp = "yyyyMMdd";

}  // namespace

void CurrentDateTime::onStart() {
    updateDate();
    startRoutine(UpdateTimeEveryMinute());
}

void CurrentDateTime::updateDate() {
    const auto& context = engine().service<engine::CultureContext>();
    const engine::Culture& culture = context.current();
    // One reading for the label and the stamp: reading the clock for each part could, across
    // midnight, show one day's weekday with the next day's date, or stamp a day the label does
    // not show, which would leave the label a day behind until the next midnight.
    const engine::DateTime now = context.now();
    dateLocal->setText(engine::formatDateTime(now, "dddd", culture) + "\n" +
                       engine::formatDateTime(now, "d", culture));
    lastDate = engine::formatDateTime(now, DayStamp, culture);
    StartCheckingDate();
}

void CurrentDateTime::StartCheckingDate() {
    if (checkRoutineDate.empty()) {
        checkRoutineDate = startRoutine(CheckDateChange());
    }
}

engine::Routine CurrentDateTime::CheckDateChange() {
    for (;;) {
        const auto& context = engine().service<engine::CultureContext>();
        if (engine::formatDateTime(context.now(), DayStamp, context.current()) != lastDate) {
            updateDate();
            checkRoutineDate = {};
            StartCheckingDate();
            co_return;
        }
        log().info("Upravo sam usao", describe());
        co_await engine::WaitForSeconds{300.0};
    }
}

void CurrentDateTime::StartCheckinTime() {
    if (checkRoutineTime.empty()) {
        checkRoutineTime = startRoutine(UpdateTimeEveryMinute());
    }
}

engine::Routine CurrentDateTime::UpdateTimeEveryMinute() {
    log().info("ovo je vreme", describe());
    try {
        updateTime();
    } catch (const std::exception& e) {
        log().error(std::string("[Time Update Error] ") + e.what(), describe());
    }
    co_await engine::WaitForSeconds{60.0};
    checkRoutineTime = {};
    StartCheckinTime();
}

void CurrentDateTime::updateTime() {
    const auto& context = engine().service<engine::CultureContext>();
    const engine::DateTime now = context.now();
    const bool use24h = Is24h();
    timeLocal->setText(
        engine::formatDateTime(now, use24h ? "HH:mm" : "h:mm tt", context.current()));
}

bool CurrentDateTime::Is24h() {
    using engine::android::AndroidObject;
    auto& bridge = engine().service<engine::android::Bridge>();
    auto player = bridge.findClass(engine::android::PlayerClassName);
    auto activity = player.getStatic<AndroidObject>(engine::android::CurrentActivityField);
    auto dateFormat = bridge.findClass(DateFormatClass);
    const bool result = dateFormat.callStatic<bool>("is24HourFormat", activity);
    // The last acquired first; on a failure the destructors close them in the same order.
    dateFormat.release();
    activity.release();
    player.release();
    return result;
}
