/*
 * Turns the text of save slot summaries into times of today. readAutosaveStamps feeds the
 * summaries of slots 0 and 9 through convertStringToDate and logs the pair. A summary that cannot
 * be read comes back as minValue() instead of an error, so one bad slot does not stop the other
 * from being read.
 */
#include "Scripts/Utility.h"

#include "SaveSlots/SaveHelper.h"
#include "Scripts/TextMatching.h"

#include <fmt/core.h>

#include "engine/core/Engine.h"
#include "engine/culture/CultureContext.h"
#include "engine/culture/DateTimeFormat.h"
#include "engine/culture/DateTimeParse.h"

engine::DateTime Utility::convertStringToDate(std::string_view datetext) {
    engine::Engine* engine = engine::Engine::current();
    if (engine == nullptr) {
        return engine::DateTime::minValue();
    }
    try {
        // The search is case-sensitive and stops at the first 'K': "K 8:05:00" leaves "8:05:00"
        // after trimming, while a second 'K' further on would stay in the stamp and make both
        // parses fail.
        const auto k = datetext.find('K');
        const std::string_view stamp =
            TextMatching::trimmed(k == std::string_view::npos ? datetext : datetext.substr(k + 1));
        engine->log().info(std::string(stamp), "Utility");
        const auto& cultures = engine->service<engine::CultureContext>();
        // Read once, so that both attempts below fill in the same date.
        const engine::DateTime today = cultures.now();
        const auto invariant = engine::CultureContext::invariant();
        if (auto t = engine::tryParseExact(stamp, "H:mm:ss", invariant, today)) {
            return *t;
        }
        if (auto t = engine::tryParseExact(stamp, "HH:mm:ss", invariant, today)) {
            return *t;
        }
    } catch (const std::exception&) {
        // Falls through to the failure result below, as a parse that did not match.
    }
    engine->log().info("Pukao parse", "Utility");
    return engine::DateTime::minValue();
}

Utility::AutosaveStamps Utility::readAutosaveStamps(SaveHelper& saveHelper) {
    AutosaveStamps stamps{convertStringToDate(saveHelper.GetSlotSummary(0)),
                          convertStringToDate(saveHelper.GetSlotSummary(9))};
    engine::Engine& engine = saveHelper.engine();
    const auto& culture = engine.service<engine::CultureContext>().current();
    engine.log().info("PRINTUJEM DATUME " + engine::generalDateTime(stamps.t0, culture) + "  " +
                          engine::generalDateTime(stamps.t9, culture),
                      "Utility");
    return stamps;
}
