#include "frontend/json_fields.hpp"

#include <algorithm>

#include <cmath>
#include <limits>
#include <sstream>

#include "frontend/json_writer.hpp"

namespace orrery {

namespace {
const Json kEmptyArray = Json::array();

// Single precision holds the number, so converting it is defined.
bool FitsAFloat(const Json& value) {
    double d = value.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}
}  // namespace

Json ParseJson(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw FieldError(std::string("not JSON: ") + error.what());
    } catch (const Json::exception& error) {
        // A number beyond double range, for one: JSON, but nothing a reader can hold.
        throw FieldError(std::string("cannot read the JSON: ") + error.what());
    }
}

FieldReader::FieldReader(const Json& object, std::string path)
    : object_(object), path_(std::move(path)) {
    if (!object_.is_object()) {
        throw FieldError((path_.empty() ? std::string("the script") : path_) +
                         ": expected an object");
    }
}

void FieldReader::Only(std::initializer_list<std::string_view> known,
                       std::initializer_list<std::string_view> alsoKnown) const {
    for (const auto& [key, value] : object_.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        if (std::find(alsoKnown.begin(), alsoKnown.end(), key) != alsoKnown.end()) continue;
        throw FieldError((path_.empty() ? std::string() : path_ + ": ") + "unknown field " +
                         Quote(key));
    }
}

std::string FieldReader::PathOf(const std::string& key) const {
    return path_.empty() ? key : path_ + "." + key;
}

void FieldReader::Fail(const char* key, const char* expected) const {
    throw FieldError(PathOf(key) + ": expected " + expected);
}

float FieldReader::Float(const char* key, float fallback) const {
    if (!Has(key)) return fallback;
    const Json& value = Get(key);
    if (!value.is_number() || !FitsAFloat(value)) Fail(key, "a number within single precision");
    return static_cast<float>(value.get<double>());
}

float FieldReader::Float(const char* key, float fallback, float limit) const {
    return Float(key, fallback, -limit, limit);
}

float FieldReader::Float(const char* key, float fallback, float min, float max) const {
    float value = Float(key, fallback);
    if (value < min || value > max) {
        std::ostringstream range;
        range << "a number from " << min << " to " << max;
        Fail(key, range.str().c_str());
    }
    return value;
}

long long FieldReader::Integer(const char* key, long long fallback, long long min,
                               long long max) const {
    if (!Has(key)) return fallback;
    const Json& value = Get(key);
    std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<unsigned long long>() > static_cast<unsigned long long>(max)) {
            Fail(key, range.c_str());
        }
        long long n = value.get<long long>();
        if (n < min || n > max) Fail(key, range.c_str());
        return n;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (std::floor(d) == d && d >= static_cast<double>(min) && d <= static_cast<double>(max)) {
            return static_cast<long long>(d);
        }
    }
    Fail(key, range.c_str());
}

bool FieldReader::Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    const Json& value = Get(key);
    if (!value.is_boolean()) Fail(key, "true or false");
    return value.get<bool>();
}

std::string FieldReader::String(const char* key, const std::string& fallback) const {
    if (!Has(key)) return fallback;
    const Json& value = Get(key);
    if (!value.is_string()) Fail(key, "a string");
    return value.get<std::string>();
}

const Json& FieldReader::Objects(const char* key) const {
    if (!Has(key)) return kEmptyArray;
    const Json& value = Get(key);
    if (!value.is_array()) Fail(key, "an array");
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_object()) {
            throw FieldError(PathOf(key) + "[" + std::to_string(i) + "]: expected an object");
        }
    }
    return value;
}

std::vector<float> FieldReader::Numbers(const char* key, std::size_t count) const {
    const Json& value = Get(key);
    std::string expected = "an array of " + std::to_string(count) + " numbers";
    if (!value.is_array() || value.size() != count) Fail(key, expected.c_str());
    std::vector<float> numbers;
    for (const Json& element : value) {
        if (!element.is_number() || !FitsAFloat(element)) Fail(key, expected.c_str());
        numbers.push_back(static_cast<float>(element.get<double>()));
    }
    return numbers;
}

}  // namespace orrery
