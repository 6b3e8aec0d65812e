#include "service_host/analytics/AnalyticsValue.h"

#include <fmt/compile.h>
#include <fmt/format.h>

namespace Quorvel::Foundation::Analytics {

namespace {

// The same text as "{}", written into a buffer on the stack and appended at once.
template <class T>
void AppendShortest(std::string& out, T value) {
    // The longest shortest form is 24 characters ("-2.2250738585072014e-308").
    char buffer[32];
    char* const end = fmt::format_to(buffer, FMT_COMPILE("{}"), value);
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

}  // namespace

void AnalyticsValue::AppendText(std::string& out) const {
    struct Append {
        std::string& out;
        void operator()(std::monostate) const {}
        void operator()(std::int64_t v) const {
            const fmt::format_int text(v);
            out.append(text.data(), text.size());
        }
        void operator()(float v) const { AppendShortest(out, v); }
        void operator()(double v) const { AppendShortest(out, v); }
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
