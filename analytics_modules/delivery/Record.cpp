/*
 * Reads one tagged value: the first byte picks the kind, and the matching reader method then
 * consumes that kind's bytes, leaving the position at the next field.
 */
#include "analytics_modules/delivery/Record.h"

namespace Quorvel::Modules::Delivery {

using Foundation::Analytics::AnalyticsValue;

AnalyticsValue RecordReader::Value() {
    switch (static_cast<RecordTag>(Byte())) {
        case RecordTag::Nothing:
            return AnalyticsValue();
        case RecordTag::Integer:
            return AnalyticsValue(Int());
        case RecordTag::Float:
            return AnalyticsValue(Float());
        case RecordTag::Double:
            return AnalyticsValue(Double());
        // Enumeration values also come back here, as plain text, because the writer stores their
        // member name under this tag.
        case RecordTag::Text:
            return AnalyticsValue(Text());
        case RecordTag::Boolean:
            return AnalyticsValue(Byte() != 0);
    }
    throw std::logic_error("an analytics record holds a value of no known kind");
}

}  // namespace Quorvel::Modules::Delivery
