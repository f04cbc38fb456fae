// Shared by the AMF fuzz targets: the decode limits of a fuzz run and a deep comparison of
// decoded values that, unlike Value::operator==, also takes two NaN dates as equal (a date
// of NaN milliseconds is a valid AMF value and must survive a round trip).
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/Value.h"
#include "platform/amf/AmfResult.h"

namespace fuzz_support {

// Small enough that re-encoding every input stays quick.
inline platform::AmfLimits fuzzLimits(std::size_t factor = 1) {
    platform::AmfLimits limits;
    limits.maxExpandedBytes = factor * (1u << 20);
    return limits;
}

inline bool sameValue(const platform::Value& a, const platform::Value& b) {
    using T = platform::Value::Type;
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case T::Date: {
            double x = a.dateMillis(), y = b.dateMillis();
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        case T::Array: {
            const auto& x = a.arrayRef();
            const auto& y = b.arrayRef();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!sameValue(x[i], y[i])) return false;
            return true;
        }
        case T::Object: {
            const auto& x = a.objectRef();
            const auto& y = b.objectRef();
            if (x.className != y.className || x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (x.entries()[i].first != y.entries()[i].first || !sameValue(x.entries()[i].second, y.entries()[i].second))
                    return false;
            return true;
        }
        default: return a == b;
    }
}

[[noreturn]] inline void roundTripFailed(const char* what) {
    std::fprintf(stderr, "round trip changed the value: %s\n", what);
    std::abort();
}

// Decodes a sequence of values with one reader context; whatever decoded must encode with
// one writer context and decode back to the same values.
template <class Reader, class Writer>
int roundTripValues(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Reader reader(bytes, fuzzLimits());
    std::vector<platform::Value> values;
    while (!reader.atEnd() && values.size() < 64) {
        auto r = reader.readValue();
        if (!r) break;
        values.push_back(std::move(r).value());
    }
    if (values.empty()) return 0;

    Writer writer;
    for (const auto& v : values) writer.writeValue(v);
    Reader again(writer.bytes(), fuzzLimits(2));
    for (const auto& v : values) {
        auto r = again.readValue();
        if (!r) roundTripFailed(r.error().describe().c_str());
        if (!sameValue(r.value(), v)) roundTripFailed("different value");
    }
    if (!again.atEnd()) roundTripFailed("bytes left over");
    return 0;
}

}  // namespace fuzz_support
