#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RichLabel.h"

/// The phone's status-bar clock and date, from the device's local clock in the current
/// culture. The time is written in the phone's own 12- or 24-hour style ("HH:mm" or
/// "h:mm tt"), asked of Android through the engine's bridge at every pass; passes come every
/// 60 s of game time from the component's start, not aligned to the minute. The date (the
/// weekday, a line feed, the culture's short date) is checked for a change every 300 s of game
/// time, so it turns over up to 5 minutes after midnight.
///
/// A failed 24-hour query is logged ("[Time Update Error] ...") and the time label keeps its
/// text until a pass succeeds; the query is made wherever the game runs. The component never
/// stops its routines itself; they end with its object.
class CurrentDateTime : public engine::Component {
    PHONESTORY_COMPONENT(CurrentDateTime)
public:
    /// Scene data; not tested for presence (a missing label shows up as a logged error).
    engine::Ref<engine::ui::RichLabel> dateLocal;
    engine::Ref<engine::ui::RichLabel> timeLocal;

    /// The date shown, as "yyyyMMdd", from the last date update.
    std::string lastDate;
    /// The kept date check and clock pass, or empty handles. The first clock pass, started
    /// before the first frame, is not kept.
    engine::RoutineHandle checkRoutineDate;
    engine::RoutineHandle checkRoutineTime;

    /// Starts the date check unless one is kept.
    void StartCheckingDate();
    /// Starts the next clock pass unless one is kept; a call while only the first, unkept
    /// pass waits starts a second chain of passes beside it.
    void StartCheckinTime();

    void onStart() override;

private:
    void updateDate();
    void updateTime();
    /// The phone's 12/24-hour setting; bridge errors go to the caller.
    bool Is24h();
    engine::Routine UpdateTimeEveryMinute();
    engine::Routine CheckDateChange();
};
