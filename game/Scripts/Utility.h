#pragma once

#include <string_view>

#include "engine/culture/DateTime.h"

/// Helpers without a scene object.
class Utility {
public:
    /// Reads the time stamp of a slot summary back as a time of today: the text after the
    /// first "K" (the whole text when there is none), trimmed, parsed exactly in the
    /// invariant culture as "H:mm:ss" or else "HH:mm:ss". Any failure logs "Pukao parse" and
    /// gives DateTime::minValue(), which is earlier than every parsed stamp. Never throws.
    static engine::DateTime convertStringToDate(std::string_view datetext);
};
