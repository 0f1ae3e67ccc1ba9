#pragma once

#include <string_view>

#include "engine/culture/DateTime.h"

class SaveHelper;

/// Helpers without a scene object.
class Utility {
public:
    /// Reads the time stamp of a slot summary back as a time of today: the text after the
    /// first "K" (the whole text when there is none), trimmed, parsed exactly in the
    /// invariant culture as "H:mm:ss" or else "HH:mm:ss". Any failure logs "Pukao parse" and
    /// gives DateTime::minValue(), which is earlier than every parsed stamp. Never throws.
    static engine::DateTime convertStringToDate(std::string_view datetext);

    /// The stamps of the autosave pair, slots 0 and 9, read through `saveHelper` and logged
    /// as "PRINTUJEM DATUME " + t0 + two blanks + t9 in the current culture's general form.
    struct AutosaveStamps {
        engine::DateTime t0;
        engine::DateTime t9;
    };
    static AutosaveStamps readAutosaveStamps(SaveHelper& saveHelper);
};
