#include "service_host/analytics/AnalyticsValue.h"

#include <fmt/format.h>

namespace Quorvel::Foundation::Analytics {

void AnalyticsValue::AppendText(std::string& out) const {
    struct Append {
        std::string& out;
        void operator()(std::monostate) const {}
        void operator()(std::int64_t v) const { fmt::format_to(std::back_inserter(out), "{}", v); }
        void operator()(float v) const { fmt::format_to(std::back_inserter(out), "{}", v); }
        void operator()(double v) const { fmt::format_to(std::back_inserter(out), "{}", v); }
        void operator()(const std::string& v) const { out += v; }
        void operator()(bool v) const { out += v ? "True" : "False"; }
        void operator()(const EnumValue& v) const { out += v.name; }
    };
    std::visit(Append{out}, _value);
}

std::string AnalyticsValue::Text() const {
    std::string text;
    AppendText(text);
    return text;
}

}  // namespace Quorvel::Foundation::Analytics
