#include "frontend/json_fields.hpp"

#include <algorithm>

#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/json_writer.hpp"

namespace orrery {

namespace {
const Json kEmptyArray = Json::array();

// Single precision holds the number, so converting it is defined.
bool FitsAFloat(const Json& value) {
    double d = value.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// Builds the value of a text as nlohmann's own parser does (a repeated key keeps the last value),
// but hands the elements of taken arrays over as they end instead of keeping them.
class TakingParser {
  public:
    TakingParser(Json& root, ElementTaker& taker, std::size_t mostValues,
                 const std::string& refusal)
        : root_(root), taker_(taker), mostValues_(mostValues), refusal_(refusal) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool value) { return Value(value); }
    bool number_integer(Json::number_integer_t value) { return Value(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Value(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Value(value); }
    bool string(Json::string_t& value) { return Value(std::move(value)); }
    bool binary(Json::binary_t& value) { return Value(std::move(value)); }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& key) {
        Json& object = Inside() ? *inElement_.back() : *open_.back().value;
        slot_ = &object.get_ref<Json::object_t&>()[key];
        if (!Inside() && open_.size() <= taker_.Deepest()) {
            key_ = key;
            taker_.Forget(MemberPath(key));
        }
        return true;
    }

    // The parser's own exception, of its own type, as Json::parse throws it.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

  private:
    struct Open_ {
        Json* value;
        bool taken = false;
        std::size_t next = 0;  // the index of an array's next element
    };

    bool Inside() const { return taking_; }

    void Count() {
        if (++held_ > mostValues_) {
            throw FieldError("more than " + std::to_string(mostValues_) + " values" + refusal_);
        }
    }

    std::string MemberPath(const std::string& key) const {
        const std::string& parent = paths_.back();
        return parent.empty() ? key : parent + "." + key;
    }

    // Where a new value goes: the element being taken, the top, an array's end or the slot
    // of the last key.
    Json* Place(Json&& value) {
        if (Inside()) {
            if (inElement_.empty()) return &(element_ = std::move(value));
            Json& parent = *inElement_.back();
            if (parent.is_array()) {
                parent.get_ref<Json::array_t&>().push_back(std::move(value));
                return &parent.get_ref<Json::array_t&>().back();
            }
            return &(*slot_ = std::move(value));
        }
        if (open_.empty()) return &(root_ = std::move(value));
        Open_& parent = open_.back();
        if (parent.taken) {
            taking_ = true;
            index_ = parent.next++;
            heldBefore_ = held_ - 1;
            return &(element_ = std::move(value));
        }
        if (parent.value->is_array()) {
            parent.next += 1;
            parent.value->get_ref<Json::array_t&>().push_back(std::move(value));
            return &parent.value->get_ref<Json::array_t&>().back();
        }
        return &(*slot_ = std::move(value));
    }

    // The path of a container about to open outside any element, or none when it lies deeper
    // than anything taken.
    std::optional<std::string> ChildPath() const {
        if (open_.size() > taker_.Deepest()) return std::nullopt;
        if (open_.empty()) return std::string();
        if (paths_.size() < open_.size()) return std::nullopt;
        if (open_.back().value->is_array()) {
            return paths_.back() + "[" + std::to_string(open_.back().next) + "]";
        }
        return MemberPath(key_);
    }

    bool Value(Json&& value) {
        Count();
        Place(std::move(value));
        if (Inside() && inElement_.empty()) Hand();
        return true;
    }

    bool Open(Json::value_t type) {
        Count();
        if (Inside() || (!open_.empty() && open_.back().taken)) {
            inElement_.push_back(Place(Json(type)));
            return true;
        }
        std::optional<std::string> path = ChildPath();
        Open_ opened{Place(Json(type))};
        if (path) {
            opened.taken = type == Json::value_t::array && taker_.Takes(*path);
            paths_.push_back(std::move(*path));
        }
        open_.push_back(opened);
        return true;
    }

    bool Close() {
        if (Inside()) {
            inElement_.pop_back();
            if (inElement_.empty()) Hand();
            return true;
        }
        if (paths_.size() == open_.size()) paths_.pop_back();
        open_.pop_back();
        return true;
    }

    void Hand() {
        taker_.Take(paths_.back(), index_, element_);
        element_ = Json();
        held_ = heldBefore_;
        taking_ = false;
    }

    Json& root_;
    ElementTaker& taker_;
    std::size_t mostValues_;
    const std::string& refusal_;
    std::vector<Open_> open_;         // containers open outside any element being taken
    std::vector<std::string> paths_;  // the paths of the shallow ones
    std::vector<Json*> inElement_;    // containers open within the element being taken
    Json element_;
    bool taking_ = false;
    std::size_t index_ = 0;
    Json* slot_ = nullptr;
    std::string key_;
    std::size_t held_ = 0, heldBefore_ = 0;
};

template <class Parse>
Json Parsed(Parse parse) {
    try {
        return parse();
    } catch (const Json::parse_error& error) {
        throw FieldError(std::string("not JSON: ") + error.what());
    } catch (const Json::exception& error) {
        // A number beyond double range, for one: JSON, but nothing a reader can hold.
        throw FieldError(std::string("cannot read the JSON: ") + error.what());
    }
}
}  // namespace

Json ParseJson(const std::string& text) {
    return Parsed([&] { return Json::parse(text); });
}

Json ParseJson(const std::string& text, ElementTaker& taker, std::size_t mostValues,
               const std::string& refusal) {
    return Parsed([&] {
        Json root;
        TakingParser parser(root, taker, mostValues, refusal);
        Json::sax_parse(text, &parser);
        return root;
    });
}

Json ParseJson(std::istream& in, ElementTaker& taker, std::size_t mostValues,
               const std::string& refusal) {
    return Parsed([&] {
        Json root;
        TakingParser parser(root, taker, mostValues, refusal);
        Json::sax_parse(in, &parser);
        return root;
    });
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
